# Run as a script (cmake -P) by the web build: copies the game's data into DEST as the data
# package holds it, without what it is made from (src/) or the notes for its makers (README.md),
# and with the FONTS in fonts/, where the text renderer looks first. DEST is emptied first, so a
# file removed from assets/ leaves the package too. STAMP is touched when done.
foreach(_var SOURCE DEST STAMP)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "StageWebAssets.cmake: -D${_var}=... is required")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${SOURCE}/maps")
  message(FATAL_ERROR "StageWebAssets.cmake: ${SOURCE} holds no game data (no maps folder)")
endif()

file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
file(COPY "${SOURCE}/" DESTINATION "${DEST}" PATTERN src EXCLUDE PATTERN README.md EXCLUDE)
if(FONTS)
  file(COPY ${FONTS} DESTINATION "${DEST}/fonts")
endif()
file(TOUCH "${STAMP}")
