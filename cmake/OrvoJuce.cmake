# Debian's JUCE 7.0.5, compiled once into orvo_juce, which the kit, the
# plug-in and every test executable link. Every translation unit that shares
# this copy of JUCE sees the same configuration through its interface.

find_package(JUCE 7.0.5 CONFIG REQUIRED)

add_library(orvo_juce STATIC)
target_link_libraries(orvo_juce
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
  PUBLIC
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(orvo_juce PUBLIC
  # The VST 2 headers are not shipped; the web browser and CURL are not used.
  JUCE_VST3_CAN_REPLACE_VST2=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  # Debian's JUCE takes FLAC and Vorbis from the system but never links them.
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1)
target_include_directories(orvo_juce INTERFACE $<TARGET_PROPERTY:orvo_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(orvo_juce INTERFACE $<TARGET_PROPERTY:orvo_juce,COMPILE_DEFINITIONS>)
