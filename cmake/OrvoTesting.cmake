# GoogleTest suites registered with CTest, and Google Benchmark programs that
# are built beside them but never run as tests.

include(CTest)
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(benchmark REQUIRED)

set(ORVO_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")

# orvo_add_test(<name> [JUCE] SOURCES ... [LIBRARIES ...])
# JUCE: the suite runs with a JUCE message manager (orvo_juce_test_main).
function(orvo_add_test name)
  cmake_parse_arguments(ARG "JUCE" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_JUCE)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} orvo_juce_test_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  orvo_warnings(${name})
  # Tests never touch a real user's files.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "HOME=${ORVO_TEST_HOME};XDG_CONFIG_HOME=${ORVO_TEST_HOME}/.config")
endfunction()

# orvo_add_benchmark(<name> SOURCES ... [LIBRARIES ...])
function(orvo_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} orvo_benchmark_support benchmark::benchmark_main)
  orvo_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY ORVO_BENCHMARKS ${name})
endfunction()
