# The day test is also checked through the headless driver's clock.
if(TARGET allotment-sim)
  add_dependencies(test_${name} allotment-sim)
endif()
