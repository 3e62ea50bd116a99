# The play-screen tests write their levels with the board tests' text fixtures,
# and the screenshot test runs the window program itself.
target_sources(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/board/board_fixture.cpp)
if(TARGET allotment)
  add_dependencies(test_${name} allotment)
endif()
if(TARGET allotment-sim)
  add_dependencies(test_${name} allotment-sim)
endif()
