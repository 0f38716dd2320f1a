# The web build's folder to serve: the page (index.html, manifest, icons), the program
# (orbel.js, orbel.wasm) and its data package (orbel.data: assets/ without what it is made from,
# and the fonts the text is drawn with, since a browser has no system font folder to read).

set(ORBEL_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH
  "Where the fonts packed with the web build come from (Debian's fonts-dejavu-core)")
set(ORBEL_WEB_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf)
# [bytes] the memory the page starts with. The school took the heap to 69 MiB (measured in
# Chromium, and no further on later loads): starting at 80 MiB, a game never waits for the heap
# to grow while it plays, and it may still grow beyond.
set(ORBEL_WEB_INITIAL_MEMORY 83886080 CACHE STRING
  "Memory the web build starts with [bytes, a multiple of 64 KiB]")

function(orbel_web_package target)
  set(_web ${CMAKE_SOURCE_DIR}/web)
  set(_stage ${CMAKE_BINARY_DIR}/package/assets)
  set(_stamp ${CMAKE_BINARY_DIR}/package/assets.stamp)

  set(_fonts "")
  foreach(_font ${ORBEL_WEB_FONTS})
    if(NOT EXISTS ${ORBEL_WEB_FONT_DIR}/${_font})
      message(FATAL_ERROR "${ORBEL_WEB_FONT_DIR}/${_font} is missing: the web build packs it "
        "for its text (install fonts-dejavu-core, or set ORBEL_WEB_FONT_DIR)")
    endif()
    list(APPEND _fonts ${ORBEL_WEB_FONT_DIR}/${_font})
  endforeach()

  # The data package's tree, staged afresh whenever anything in assets/ changes.
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  list(FILTER _assets EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/assets/src/")
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/assets -DDEST=${_stage}
      "-DFONTS=${_fonts}" -DSTAMP=${_stamp} -P ${CMAKE_SOURCE_DIR}/cmake/StageWebAssets.cmake
    DEPENDS ${_assets} ${_fonts} ${CMAKE_SOURCE_DIR}/cmake/StageWebAssets.cmake
    COMMENT "Staging the web build's data package"
    VERBATIM)
  add_custom_target(orbel_web_assets DEPENDS ${_stamp})

  # The page, beside the program.
  set(_page_files index.html manifest.webmanifest icons/orbel-192.png icons/orbel-512.png
    icons/apple-touch-icon.png)
  set(_page_outputs "")
  foreach(_file ${_page_files})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${_file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_web}/${_file} ${CMAKE_BINARY_DIR}/${_file}
      DEPENDS ${_web}/${_file}
      VERBATIM)
    list(APPEND _page_outputs ${CMAKE_BINARY_DIR}/${_file})
  endforeach()
  add_custom_target(orbel_web_page ALL DEPENDS ${_page_outputs})

  add_dependencies(${target} orbel_web_assets orbel_web_page)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME orbel SUFFIX .js LINK_DEPENDS ${_stamp})
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=${ORBEL_WEB_INITIAL_MEMORY}
    # The page outlives main(): the frame loop keeps the program running.
    -sEXIT_RUNTIME=0
    -sFETCH=1 -lidbfs.js
    "-sEXPORTED_FUNCTIONS=_main,_orbel_test_state,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS"
    "SHELL:--preload-file ${_stage}@/assets")
endfunction()
