# Third-party libraries of the WebAssembly build (emscripten). Debian's packages are native
# code, so the libraries without a header-only form (Bullet, Recast/Detour, pugixml) are built
# here from their release archives by em++; the header-only ones come from Debian's
# /usr/include, each through its own folder only (see orbel_web_headers). The targets carry the
# names the native build gets from cmake/Dependencies.cmake, so the rest of the build links the
# same names in both.
include(FetchContent)

# --- Where the archives come from -----------------------------------------------------------
# A folder holding the three release archives (a local mirror; builds without internet use
# one). Without it the archives are fetched from upstream, which needs their hashes given
# below, since only a hash we trust may vouch for a download.
set(_vendor_default "")
foreach(_candidate "${CMAKE_SOURCE_DIR}/../shared/vendor" "/work/shared/vendor")
  if(_vendor_default STREQUAL "" AND EXISTS "${_candidate}/SHA256SUMS")
    get_filename_component(_vendor_default "${_candidate}" ABSOLUTE)
  endif()
endforeach()
set(ORBEL_VENDOR_DIR "${_vendor_default}" CACHE PATH
  "Folder of the library archives for the web build (empty: download the upstream releases)")

# Each library: its archive in ORBEL_VENDOR_DIR, that archive's sha256, its upstream release.
set(_bullet_archive bullet3-3.24-src.tar.gz)
set(_bullet_sha256 8fe3539b53c12a26cbff870ce016ec0366ff8b28c487a521b78c42764f4c7a6d)
set(_bullet_upstream https://github.com/bulletphysics/bullet3/archive/refs/tags/3.24.tar.gz)
set(_recast_archive recastnavigation-e75adf8.tar.gz)
set(_recast_sha256 fc35acae5cd90b467164d9cb41a849bc3c0b63ce31971e5862750c84a207b090)
set(_recast_upstream https://github.com/recastnavigation/recastnavigation/archive/e75adf8.tar.gz)
set(_pugixml_archive pugixml-1.13.tar.gz)
set(_pugixml_sha256 33ec65f6cbd72b6b50175264d318ee9bc3dbd828ff1d7bc2a7a349421c4c45fb)
set(_pugixml_upstream https://github.com/zeux/pugixml/releases/download/v1.13/pugixml-1.13.tar.gz)

foreach(_lib bullet recast pugixml)
  string(TOUPPER ${_lib} _LIB)
  set(ORBEL_${_LIB}_UPSTREAM_SHA256 "" CACHE STRING
    "sha256 of ${_${_lib}_upstream}, needed only when ORBEL_VENDOR_DIR is empty")
  if(NOT ORBEL_VENDOR_DIR STREQUAL "")
    set(_url "${ORBEL_VENDOR_DIR}/${_${_lib}_archive}")
    set(_hash "${_${_lib}_sha256}")
    if(NOT EXISTS "${_url}")
      message(FATAL_ERROR "ORBEL_VENDOR_DIR (${ORBEL_VENDOR_DIR}) has no ${_${_lib}_archive}: "
        "expected the archive there, or an empty ORBEL_VENDOR_DIR to download it")
    endif()
  else()
    set(_url "${_${_lib}_upstream}")
    set(_hash "${ORBEL_${_LIB}_UPSTREAM_SHA256}")
    string(LENGTH "${_hash}" _hash_length)
    if(NOT _hash MATCHES "^[0-9a-f]+$" OR NOT _hash_length EQUAL 64)
      message(FATAL_ERROR "No library archives folder was found (ORBEL_VENDOR_DIR is empty), so "
        "${_url} would be downloaded, but ORBEL_${_LIB}_UPSTREAM_SHA256 does not hold its sha256 "
        "(64 lower-case hex digits; got '${_hash}'). Point ORBEL_VENDOR_DIR at a folder with "
        "${_${_lib}_archive}, or give the hash of the release you checked.")
    endif()
  endif()
  FetchContent_Declare(orbel_${_lib} URL "${_url}" URL_HASH SHA256=${_hash}
    DOWNLOAD_EXTRACT_TIMESTAMP ON)
  # Only the sources are wanted: the libraries' own CMake projects build far more (demos,
  # tests, extras) than the game links, so the targets are made below from the folders needed.
  FetchContent_GetProperties(orbel_${_lib})
  if(NOT orbel_${_lib}_POPULATED)
    FetchContent_Populate(orbel_${_lib})
  endif()
endforeach()

# Third-party code is built optimised and without warnings: they are not ours to fix.
set(_third_party_flags -O2 -w)

function(_orbel_web_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "${target}: no sources found; the archive does not hold what was expected")
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${_third_party_flags})
  # SYSTEM: including their headers never trips our own warnings.
  target_include_directories(${target} SYSTEM PUBLIC ${ARG_INCLUDES})
  set_target_properties(${target} PROPERTIES CXX_STANDARD 17 POSITION_INDEPENDENT_CODE OFF)
endfunction()

# --- Bullet: the three libraries the physics world uses ----------------------------------------
set(_bullet_src "${orbel_bullet_SOURCE_DIR}/src")
file(GLOB_RECURSE _bullet_sources
  "${_bullet_src}/LinearMath/*.cpp"
  "${_bullet_src}/BulletCollision/*.cpp"
  "${_bullet_src}/BulletDynamics/*.cpp")
_orbel_web_library(orbel_bullet SOURCES ${_bullet_sources} INCLUDES "${_bullet_src}")

# --- Recast/Detour: mesh building, queries and the crowd ----------------------------------------
set(RECAST_INCLUDE_DIR "")
foreach(_part Recast Detour DetourCrowd)
  set(_dir "${orbel_recast_SOURCE_DIR}/${_part}")
  file(GLOB _sources "${_dir}/Source/*.cpp")
  _orbel_web_library(orbel_web_${_part} SOURCES ${_sources} INCLUDES "${_dir}/Include")
  add_library(Recast::${_part} ALIAS orbel_web_${_part})
  list(APPEND RECAST_INCLUDE_DIR "${_dir}/Include")
endforeach()
target_link_libraries(orbel_web_Detour PUBLIC orbel_web_Recast)
target_link_libraries(orbel_web_DetourCrowd PUBLIC orbel_web_Detour)

# --- pugixml ---------------------------------------------------------------------------------------
_orbel_web_library(orbel_web_pugixml SOURCES "${orbel_pugixml_SOURCE_DIR}/src/pugixml.cpp"
  INCLUDES "${orbel_pugixml_SOURCE_DIR}/src")
add_library(pugixml::pugixml ALIAS orbel_web_pugixml)

# --- Header-only libraries from Debian ---------------------------------------------------------
# /usr/include itself must never reach em++: its C library and system headers are the host's
# and clash with emscripten's own. A folder of links to just the libraries' folders stands in.
set(_host_include /usr/include)
set(_web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_web_headers}")
foreach(_folder glm nlohmann spdlog fmt CLI stb)
  if(NOT IS_DIRECTORY "${_host_include}/${_folder}")
    message(FATAL_ERROR "${_host_include}/${_folder} is missing: the web build takes this "
      "header-only library from Debian (run scripts/install-deps web)")
  endif()
  file(CREATE_LINK "${_host_include}/${_folder}" "${_web_headers}/${_folder}" SYMBOLIC)
endforeach()

add_library(orbel_web_headers INTERFACE)
target_include_directories(orbel_web_headers SYSTEM INTERFACE "${_web_headers}")
# Debian's spdlog is built against its separate fmt; both are used as headers only here.
target_compile_definitions(orbel_web_headers INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)

foreach(_target glm::glm spdlog::spdlog nlohmann_json::nlohmann_json CLI11::CLI11)
  string(REPLACE "::" "_" _name "orbel_web_${_target}")
  add_library(${_name} INTERFACE)
  target_link_libraries(${_name} INTERFACE orbel_web_headers)
  add_library(${_target} ALIAS ${_name})
endforeach()

# --- Libraries emscripten brings -----------------------------------------------------------------
# OpenAL on Web Audio is emscripten's own JavaScript library, linked by name.
add_library(orbel_web_openal INTERFACE)
target_link_options(orbel_web_openal INTERFACE -lopenal)
add_library(OpenAL::OpenAL ALIAS orbel_web_openal)
