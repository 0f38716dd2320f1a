# The first start of the window program writes the controls file, before any school is entered.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${ORBEL} --frames 3 --data-dir ${DATA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "expected exit status 0, got ${rc}: ${out}${err}")
endif()
if(NOT EXISTS ${DATA}/bindings.txt)
  message(FATAL_ERROR "no bindings.txt in ${DATA} after the first start: ${out}${err}")
endif()
file(READ ${DATA}/bindings.txt text)
if(NOT text MATCHES "Jump = ")
  message(FATAL_ERROR "bindings.txt holds no bindings: ${text}")
endif()
