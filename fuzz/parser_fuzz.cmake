# The topic-script parser over arbitrary file contents.
rz_fuzzer(parser_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/parser_fuzz.cpp DEPS rz_parser)
# The parser's package folders live under the user data path: keep them out of the home folder.
set_tests_properties(parser_fuzz_replay PROPERTIES
                     ENVIRONMENT "KU_USER_DATA_PATH=${CMAKE_CURRENT_BINARY_DIR}/parser_fuzz_user")
