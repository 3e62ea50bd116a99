# The guide runs drive the driver program itself.
if(TARGET allotment-sim)
  add_dependencies(test_${name} allotment-sim)
endif()
