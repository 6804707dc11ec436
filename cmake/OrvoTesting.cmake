# GoogleTest suites registered with CTest, and Google Benchmark programs that
# are built beside them but never run as tests.

include(CTest)
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(benchmark REQUIRED)

set(ORVO_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")

# orvo_add_test(<name> [JUCE] [MAIN <library>] [LABEL <label>] SOURCES ... [LIBRARIES ...])
# JUCE: the suite runs with a JUCE message manager (orvo_juce_test_main).
# MAIN: a library that supplies the suite's main instead (it then brings
# GoogleTest and JUCE itself).
# LABEL: a CTest label on every test of the suite, for ctest -L / -LE.
function(orvo_add_test name)
  cmake_parse_arguments(ARG "JUCE" "MAIN;LABEL" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} ${ARG_MAIN})
  elseif(ARG_JUCE)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} orvo_juce_test_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  orvo_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # gtest_discover_tests splits every list in its PROPERTIES, so an ENVIRONMENT
  # of two variables (and whatever follows it) would not arrive whole. CTest
  # runs this script after the discovered tests are known instead.
  set(labels "")
  if(ARG_LABEL)
    set(labels "LABELS ${ARG_LABEL}")
  endif()
  set(properties_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  # Tests never touch a real user's files.
  file(WRITE "${properties_script}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
    "    ENVIRONMENT \"HOME=${ORVO_TEST_HOME};XDG_CONFIG_HOME=${ORVO_TEST_HOME}/.config\" ${labels})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties_script}")
endfunction()

# orvo_add_benchmark(<name> SOURCES ... [LIBRARIES ...])
function(orvo_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} orvo_benchmark_support benchmark::benchmark_main)
  orvo_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY ORVO_BENCHMARKS ${name})
endfunction()
