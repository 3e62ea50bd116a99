# The rules tests write their boards with the board tests' text fixture.
target_sources(test_rules PRIVATE ${PROJECT_SOURCE_DIR}/tests/board/board_fixture.cpp)
