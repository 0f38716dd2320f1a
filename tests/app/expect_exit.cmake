# A bad option must print the usage and exit with status 2.
execute_process(COMMAND ${ORBEL} --no-such-option RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got ${rc}")
endif()
if(NOT "${out}${err}" MATCHES "Usage")
  message(FATAL_ERROR "expected the usage text, got: ${out}${err}")
endif()
