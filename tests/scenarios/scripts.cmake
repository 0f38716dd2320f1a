# Scenario scripts played by the orbel program itself: one test per script in scripts/, each
# with seed 11 (the scripts' quiz answers belong to it) and a data folder of its own.
file(GLOB _scenario_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scripts/*.orbel)
foreach(_script ${_scenario_scripts})
  get_filename_component(_name ${_script} NAME_WE)
  set(_data ${CMAKE_CURRENT_BINARY_DIR}/scenario-data/${_name})
  add_test(NAME scenario.${_name}
    COMMAND orbel --headless --script ${_script} --seed 11 --data-dir ${_data} --log-level error)
  set_tests_properties(scenario.${_name} PROPERTIES TIMEOUT 120)
endforeach()
