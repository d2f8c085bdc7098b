# The wiki-text grammar and the page walk over arbitrary page texts.
rz_fuzzer(wiki_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/wiki_fuzz.cpp DEPS rz_wiki)
set_tests_properties(wiki_fuzz_replay PROPERTIES
                     ENVIRONMENT "KU_USER_DATA_PATH=${CMAKE_CURRENT_BINARY_DIR}/wiki_fuzz_user")
