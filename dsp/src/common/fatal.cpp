/*
 * Writes the message and a newline to standard error, flushes, then aborts.
 */
#include "common/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace orvo::dsp {

void fatal(const char* message) noexcept {
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace orvo::dsp
