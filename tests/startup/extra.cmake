# The start-up tests open the play screen and the map with the screen tests'
# fixture, and run the driver program from launch.
target_sources(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/board/board_fixture.cpp
                                    ${PROJECT_SOURCE_DIR}/tests/screen/screen_fixture.cpp)
if(TARGET allotment-sim)
  add_dependencies(test_${name} allotment-sim)
endif()
