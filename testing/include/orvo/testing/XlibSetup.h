#pragma once

namespace orvo::testing {

// Call before JUCE starts. JUCE makes Xlib thread-safe and installs a
// forgiving X error handler only in its own application class; without them
// the render threads race on the display, and the BadAtom that X answers to a
// first window without a window manager ends the process.
#if ORVO_XLIB_SETUP
void prepareXlibForJuce();
#else
inline void prepareXlibForJuce() {}
#endif

}  // namespace orvo::testing
