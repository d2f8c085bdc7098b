# Helpers that keep each folder's CMakeLists.txt to one line or two.

# rz_library(<name> <folder>... DEPS <targets>...)
# A static library of every .cpp in the given folders (relative to src/), with src/ on the include path.
function(rz_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA" ${ARGN})
  set(sources)
  foreach(folder ${ARG_UNPARSED_ARGUMENTS})
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources AND NOT ARG_EXTRA)
    # A subsystem with no sources yet still takes its place in the link order.
    add_library(rz_${name} INTERFACE)
    target_include_directories(rz_${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(rz_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(rz_${name} STATIC ${sources} ${ARG_EXTRA})
  target_include_directories(rz_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(rz_${name} PUBLIC ${ARG_DEPS})
endfunction()

# The time one CTest test may take; the sanitizers make the long random comparisons several times
# slower, so they get twice as long.
set(rz_test_timeout 300)
if(RZ_SANITIZE)
  set(rz_test_timeout 600)
endif()

# rz_test_suite(<folder> DEPS <targets>...)
# One GoogleTest executable of every .cpp under tests/<folder>, registered with CTest.
# The suite runs with its own folder as working directory so fixtures beside it are found.
# SHARDS n registers it as n CTest tests, each running every n-th of its tests, so that a long
# suite runs on several cores and each part stays within the time limit.
function(rz_test_suite folder)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target "test_${folder}")
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} rz_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    RZ_TEST_DIR="${PROJECT_SOURCE_DIR}/tests/${folder}"
    RZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT ARG_SHARDS)
    add_test(NAME ${target} COMMAND ${target}
             WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/tests/${folder}")
    set_tests_properties(${target} PROPERTIES TIMEOUT ${rz_test_timeout})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}_${shard} COMMAND ${target}
             WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/tests/${folder}")
    set_tests_properties(${target}_${shard} PROPERTIES TIMEOUT ${rz_test_timeout}
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# rz_fuzzer(<name> SOURCE <file> DEPS <targets>...)
# Always builds <name>_replay, which feeds every file of fuzz/corpus/<name> to the target once
# and is a CTest test; with RZ_FUZZ and clang also builds the libFuzzer binary <name>.
function(rz_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(${name}_replay ${ARG_SOURCE} "${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp")
  target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS})
  add_test(NAME ${name}_replay COMMAND ${name}_replay "${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}")
  set_tests_properties(${name}_replay PROPERTIES TIMEOUT ${rz_test_timeout})
  if(RZ_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${ARG_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined,float-cast-overflow
                                               -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined,float-cast-overflow)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  endif()
endfunction()
