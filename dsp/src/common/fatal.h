#pragma once

namespace orvo::dsp {

// Reports a broken precondition on standard error and stops the program.
// Nothing is thrown: the kernels sit behind a plain function interface.
[[noreturn]] void fatal(const char* message) noexcept;

}  // namespace orvo::dsp
