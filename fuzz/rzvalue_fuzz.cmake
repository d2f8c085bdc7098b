rz_fuzzer(rzvalue_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/rzvalue_fuzz.cpp DEPS rz_value)
