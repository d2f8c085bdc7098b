# The model file's loader over arbitrary file contents; a model that loads is matched, answered
# rule by rule and writes a few sentences of each rule.
rz_fuzzer(model_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/model_fuzz.cpp DEPS rz_model)
