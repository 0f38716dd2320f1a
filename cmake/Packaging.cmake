# What an installed game is made of beyond the binary and its data, and the release packages
# CPack makes of it (`make install`, `make package`; see the README).
#
# Two install components: "game" (everything a player needs) and "debug" (the binary's debug
# information, split off). The Debian package and the game's .tar.gz hold "game" only; the
# debug information goes into a tarball of its own, laid out like the game's, so that extracting
# it over the game's folder (or into /usr for the Debian package) puts `bin/.debug/orbel.debug`
# where gdb looks for the file the stripped binary names.

option(ORBEL_SPLIT_DEBUG
  "Install a stripped orbel that links to its debug information, installed apart (component debug)"
  OFF)

# The desktop's launcher entry and its icon, drawn from assets/src/icon/orbel.svg by
# tools/assets/make-icon.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orbel.desktop DESTINATION share/applications
  COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor DESTINATION share/icons
  COMPONENT game)

if(ORBEL_SPLIT_DEBUG)
  find_program(ORBEL_OBJCOPY NAMES objcopy REQUIRED)
  # Made from the build's orbel, which stays as linked. The link holds the debug file's name
  # and checksum, so a debugger takes only the debug file of this very build.
  set(_dist ${CMAKE_BINARY_DIR}/dist)
  add_custom_command(OUTPUT ${_dist}/orbel ${_dist}/orbel.debug
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dist}
    COMMAND ${ORBEL_OBJCOPY} --only-keep-debug $<TARGET_FILE:orbel> ${_dist}/orbel.debug
    COMMAND ${ORBEL_OBJCOPY} --strip-debug --strip-unneeded
      --add-gnu-debuglink=${_dist}/orbel.debug $<TARGET_FILE:orbel> ${_dist}/orbel
    DEPENDS orbel
    COMMENT "Splitting orbel's debug information into orbel.debug"
    VERBATIM)
  add_custom_target(orbel_split_debug ALL DEPENDS ${_dist}/orbel ${_dist}/orbel.debug)
  install(PROGRAMS ${_dist}/orbel DESTINATION bin COMPONENT game)
  install(FILES ${_dist}/orbel.debug DESTINATION bin/.debug COMPONENT debug)
else()
  install(TARGETS orbel RUNTIME DESTINATION bin COMPONENT game)
endif()

# Packages.
set(CPACK_PACKAGE_NAME orbel)
set(CPACK_PACKAGE_VENDOR "Orbel")
set(ORBEL_PACKAGE_CONTACT "Orbel developers <orbel@localhost>" CACHE STRING
  "Who the packages name as their maintainer (Debian's Maintainer field)")
set(CPACK_PACKAGE_CONTACT "${ORBEL_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "first-person horror game dressed as an educational maths game")
set(CPACK_PACKAGE_DESCRIPTION
  "You walk through a school collecting seven notebooks; each one opens a three-problem\n\
arithmetic quiz. Get one wrong and the school turns hostile: the teacher, Orbel, starts\n\
hunting you, following the noise of every door. Collect all seven and find the way out.")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_COMPONENTS_ALL game debug)
set(CPACK_STRIP_FILES OFF)  # the split above strips, and keeps what it strips

# The archives: one per component, relocatable (the binary finds ../share/orbel from where it
# is), both with the same top folder so the debug one extracts over the game's.
set(CPACK_PACKAGE_FILE_NAME orbel-${PROJECT_VERSION}-Linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_ARCHIVE_GAME_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
set(CPACK_ARCHIVE_DEBUG_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}-dbgsym)

# The Debian package: the game component only, installed under /usr. Its library dependencies
# come from dpkg-shlibdeps; what the binary loads at run time without linking to it is listed
# by hand: the GL and EGL drivers (epoxy and SDL open them), and the DejaVu fonts every text is
# drawn with.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_NAME orbel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/CPackGenerators.cmake)

include(CPack)
