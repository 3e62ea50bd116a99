# The validator's checks are compiled into the content tests, and the
# validator program itself runs over the shipped levels.
target_sources(test_content PRIVATE ${PROJECT_SOURCE_DIR}/tools/levels/level_check.cpp)
if(TARGET levels)
  add_test(NAME levels_check COMMAND levels check)
  set_tests_properties(levels_check PROPERTIES LABELS content)
endif()
# The colour measure the content generator charts the kinds with.
target_sources(test_content PRIVATE ${PROJECT_SOURCE_DIR}/tools/contentgen/kind_contrast.cpp)
