# Runs orbel on a script and checks its exit status and what it printed.
#   -DORBEL=program -DSCRIPT=file -DDATA=folder -DSTATUS=expected exit status
#   -DMATCH=regular expression the output (stdout and stderr) must match
#   -DNOMATCH=regular expression it must not match (optional)
#   -DEXTRA=more options, as a list (optional)
execute_process(COMMAND ${ORBEL} --headless --seed 7 --data-dir ${DATA} --script ${SCRIPT} ${EXTRA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL STATUS)
  message(FATAL_ERROR "expected exit status ${STATUS}, got ${rc}:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "expected output matching '${MATCH}', got:\n${out}${err}")
endif()
if(DEFINED NOMATCH AND "${out}${err}" MATCHES "${NOMATCH}")
  message(FATAL_ERROR "expected no output matching '${NOMATCH}', got:\n${out}${err}")
endif()
