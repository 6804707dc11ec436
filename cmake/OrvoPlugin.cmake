# The deliverable: ORVO as a VST3 (and, where the AAX SDK is given, AAX)
# plug-in. The shared-code target links the editor library, which brings the
# processor library and the one compiled copy of JUCE; only the format
# wrappers are compiled here.

set(ORVO_AAX_SDK_PATH "" CACHE PATH "Folder of the AAX SDK; when set, the AAX plug-in is built too")

set(orvo_formats VST3)
if(ORVO_AAX_SDK_PATH)
  if(NOT (WIN32 OR APPLE))
    message(FATAL_ERROR "The AAX plug-in builds only on Windows and macOS")
  endif()
  juce_set_aax_sdk_path("${ORVO_AAX_SDK_PATH}")
  list(APPEND orvo_formats AAX)
endif()

juce_add_plugin(ORVO
  PRODUCT_NAME "ORVO"
  VERSION ${PROJECT_VERSION}
  COMPANY_NAME "Corvane"
  PLUGIN_MANUFACTURER_CODE CORV
  PLUGIN_CODE CVOX
  FORMATS ${orvo_formats}
  VST3_CATEGORIES Fx Distortion
  AAX_CATEGORY AAX_ePlugInCategory_Modulation
  BUNDLE_ID com.corvane.orvo
  IS_SYNTH FALSE
  NEEDS_MIDI_INPUT FALSE
  NEEDS_MIDI_OUTPUT FALSE
  IS_MIDI_EFFECT FALSE
  COPY_PLUGIN_AFTER_BUILD FALSE)

target_link_libraries(ORVO PUBLIC orvo_kestrel_editor)
