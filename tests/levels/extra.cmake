# The bot and the sweep are compiled into the level tests; the sweep program
# itself plays a small smoke of the shipped levels (the full sweep is a
# benchmark: docs/level-sweep.md).
target_sources(test_levels PRIVATE ${PROJECT_SOURCE_DIR}/tools/levels/level_bot.cpp
               ${PROJECT_SOURCE_DIR}/tools/levels/sweep.cpp ${PROJECT_SOURCE_DIR}/tools/levels/sweep_plot.cpp)
pkg_check_modules(LEVELS_CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
target_link_libraries(test_levels PRIVATE PkgConfig::LEVELS_CAIRO)
if(TARGET levels)
  add_test(NAME levels_sweep_smoke
           COMMAND levels sweep --levels 1,9,18 --plays 2 --player strong,greedy --jobs 4 --require-wins
                   --out ${CMAKE_BINARY_DIR}/sweep-smoke)
  set_tests_properties(levels_sweep_smoke PROPERTIES LABELS levels TIMEOUT 240)
endif()
