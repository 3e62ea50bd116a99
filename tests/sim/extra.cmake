# The process tests run the driver program itself.
if(TARGET allotment-sim)
  add_dependencies(test_${name} allotment-sim)
endif()
