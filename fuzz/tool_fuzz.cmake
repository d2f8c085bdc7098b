# The tool's whole road (parse, load, sentence file) over arbitrary file contents.
rz_fuzzer(tool_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/tool_fuzz.cpp DEPS rz_driver)
set_tests_properties(tool_fuzz_replay PROPERTIES
                     ENVIRONMENT "KU_USER_DATA_PATH=${CMAKE_CURRENT_BINARY_DIR}/tool_fuzz_user")
