# libFuzzer targets for the readers of outside input: saved state, the
# preferences file, layout text and the data files. They need clang's
# libFuzzer, so they live in a build of their own (tools/fuzz.sh configures it
# with clang-14 into build-fuzz); the project's own builds never see them.

option(ORVO_FUZZ "Build the libFuzzer targets (clang only; see tools/fuzz.sh)" OFF)

if(ORVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORVO_FUZZ needs clang: configure with CMAKE_CXX_COMPILER=clang++-14 (tools/fuzz.sh does)")
  endif()
  if(ORVO_SANITIZE OR ORVO_SANITIZE_THREAD)
    message(FATAL_ERROR "ORVO_FUZZ brings its own sanitizers")
  endif()
  # Every library is instrumented for coverage and checked by AddressSanitizer
  # and UndefinedBehaviorSanitizer; only the targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(orvo_fuzzers)
endif()

# orvo_add_fuzzer(<name> SOURCES ... [LIBRARIES ...])
# Nothing without ORVO_FUZZ. The target's sources, its seed corpus (corpus/)
# and the inputs of faults once found (regressions/) live in the fuzz/ folder
# of the library it fuzzes, where tools/fuzz.sh finds them.
function(orvo_add_fuzzer name)
  if(NOT ORVO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  orvo_warnings(${name})
  add_dependencies(orvo_fuzzers ${name})
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/fuzz")
  set_property(GLOBAL APPEND PROPERTY ORVO_FUZZERS "${name}:${folder}:$<TARGET_FILE:${name}>")
endfunction()
