# The program saves a screenshot of the demo scene and quits: the file must be a PNG of the
# window's size. WRAPPER runs the program under another one (xvfb-run for a real X window).
file(REMOVE ${SHOT})
execute_process(COMMAND ${WRAPPER} ${ORBEL} --scene demo --screenshot ${SHOT} --at-frame 5
  --width 640 --height 360
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "expected exit status 0, got ${rc}: ${out}${err}")
endif()
if(NOT EXISTS ${SHOT})
  message(FATAL_ERROR "no screenshot at ${SHOT}: ${out}${err}")
endif()
file(READ ${SHOT} header LIMIT 24 HEX)
# The PNG signature, then the IHDR chunk with width 640 (0x280) and height 360 (0x168).
if(NOT header MATCHES "^89504e470d0a1a0a0000000d494844520000028000000168")
  message(FATAL_ERROR "${SHOT} is not a 640x360 PNG (header ${header})")
endif()
