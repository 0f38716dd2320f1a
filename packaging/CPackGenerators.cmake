# Read by cpack once per generator (CPACK_PROJECT_CONFIG_FILE in cmake/Packaging.cmake).
if(CPACK_GENERATOR STREQUAL "DEB")
  # The game only, in one package; the debug information ships as a tarball of its own.
  set(CPACK_COMPONENTS_ALL game)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
else()
  # Both archives open into the same folder, so the debug one unpacks over the game's.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
