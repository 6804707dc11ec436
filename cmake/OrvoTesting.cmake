# GoogleTest suites registered with CTest, and Google Benchmark programs that
# are built beside them but never run as tests.

include(CTest)
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(benchmark REQUIRED)

# orvo_add_test(<name> [JUCE] [MAIN <library>] [LABEL <label>] SOURCES ... [LIBRARIES ...])
# Every suite runs in a home folder of its own (testing/src/TestMain.cpp),
# however it is started.
# JUCE: the suite runs with a JUCE message manager (orvo_juce_test_main).
# MAIN: another build of the test main instead (orvo_add_test_main), which
# brings GoogleTest and its copy of JUCE.
# LABEL: a CTest label on every test of the suite, for ctest -L / -LE.
function(orvo_add_test name)
  cmake_parse_arguments(ARG "JUCE" "MAIN;LABEL" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} ${ARG_MAIN})
  elseif(ARG_JUCE)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} orvo_juce_test_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} orvo_test_main)
  endif()
  orvo_warnings(${name})
  set(properties "")
  if(ARG_LABEL)
    set(properties PROPERTIES LABELS ${ARG_LABEL})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${properties})
endfunction()

# orvo_add_benchmark(<name> SOURCES ... [LIBRARIES ...])
function(orvo_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} orvo_benchmark_support benchmark::benchmark_main)
  orvo_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY ORVO_BENCHMARKS ${name})
endfunction()
