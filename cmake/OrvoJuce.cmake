# Debian's JUCE 7.0.5, compiled once per configuration into a static library
# that re-exports the modules' include paths and definitions. Every
# translation unit that shares one copy of JUCE sees the same configuration.

find_package(JUCE 7.0.5 CONFIG REQUIRED)

# orvo_add_juce_library(<name> MODULES ... [DEFINITIONS ...])
function(orvo_add_juce_library name)
  cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
  add_library(${name} STATIC)
  list(TRANSFORM ARG_MODULES PREPEND "juce::")
  target_link_libraries(${name} PRIVATE ${ARG_MODULES})
  # The system libraries JUCE's Linux code needs (FreeType, ALSA, X11, GL...);
  # JUCE finds its own on the other systems.
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_libraries(${name} PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  endif()
  target_compile_definitions(${name} PUBLIC
    # The VST 2 headers are not shipped; the web browser and CURL are not used.
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    # Debian's JUCE takes FLAC and Vorbis from the system but never links them.
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    ${ARG_DEFINITIONS})
  target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
endfunction()

# The copy the kit, the UI library, the plug-in, the editor and their tests share.
orvo_add_juce_library(orvo_juce
  MODULES
    juce_core
    juce_events
    juce_data_structures
    juce_graphics
    juce_gui_basics
    juce_gui_extra
    juce_opengl
    juce_audio_basics
    juce_audio_processors
  # Lets tests under a display pump the message loop (runDispatchLoopUntil);
  # the project itself only uses JUCE's asynchronous dialogs and menus.
  DEFINITIONS
    JUCE_MODAL_LOOPS_PERMITTED=1)

# orvo_add_binary_data(<target> NAMESPACE ... HEADER_NAME ... SOURCES ...)
# juce_add_binary_data re-embeds only when its list of files changes; making
# every embedded file a configure dependency rewrites that list whenever one of
# them is edited, so a build never runs with stale resources.
function(orvo_add_binary_data target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  juce_add_binary_data(${target} ${ARG_UNPARSED_ARGUMENTS} SOURCES ${ARG_SOURCES})
  list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_SOURCES})
endfunction()
