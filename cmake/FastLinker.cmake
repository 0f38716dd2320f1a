# The linker: LLVM's lld where the compiler can use it. The test programs are large static links
# with debug information, and lld links each in a quarter of the time GNU ld takes, which is a
# good part of a two-core build. ORBEL_LINKER=default keeps the toolchain's own.
set(ORBEL_LINKER "lld" CACHE STRING "Linker for the native build: lld or default")
set_property(CACHE ORBEL_LINKER PROPERTY STRINGS lld default)
if(ORBEL_LINKER STREQUAL "lld" AND NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" ORBEL_HAVE_LLD)
  if(ORBEL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    message(STATUS "lld not found: linking with the default linker (apt-get install lld)")
  endif()
endif()
