# The driver test runs the headless program itself.
if(TARGET allotment-sim)
  add_dependencies(test_${name} allotment-sim)
endif()
