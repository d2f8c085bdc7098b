# The topic-script parser over arbitrary file contents.
rz_fuzzer(parser_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/parser_fuzz.cpp DEPS rz_parser)
# The parser's package folders live under the user data path: keep them out of the home folder.
set_tests_properties(parser_fuzz_replay PROPERTIES
                     ENVIRONMENT "KU_USER_DATA_PATH=${CMAKE_CURRENT_BINARY_DIR}/parser_fuzz_user")
# In a fuzzing build the parser itself carries coverage and sanitizer checks, so that libFuzzer is
# guided by the scanner and grammar; the replay then links the same runtime.
if(RZ_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(rz_parser PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(parser_fuzz_replay PRIVATE -fsanitize=address,undefined)
endif()
