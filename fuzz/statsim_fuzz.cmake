# The statistical model's file readers (matrices, word-sense model, dictionary, idf, index
# snapshot) over arbitrary file contents, loaded and matched end to end.
rz_fuzzer(statsim_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/statsim_fuzz.cpp DEPS rz_language)
# No lemma table or model of the repository's data package takes part.
set_tests_properties(statsim_fuzz_replay PROPERTIES ENVIRONMENT "KU_DATA_PATHS=${CMAKE_CURRENT_BINARY_DIR}")
