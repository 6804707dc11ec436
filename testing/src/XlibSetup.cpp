// Kept apart from every JUCE header: Xlib's macros (None, Bool, Status, ...)
// clash with JUCE's names.
#include "orvo/testing/XlibSetup.h"

#include <X11/Xlib.h>

namespace orvo::testing {

namespace {

int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void prepareXlibForJuce() {
  XInitThreads();
  XSetErrorHandler(ignoreXError);
}

}  // namespace orvo::testing
