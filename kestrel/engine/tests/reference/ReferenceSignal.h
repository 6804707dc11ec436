#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvx::kestrel::reference {

// The input the comparisons with the reference feed: two partials and a
// little noise, swelling from 40 % to full strength, with a silent gap from
// the middle on for a sixteenth of the length, in which the detector times
// out and the filters ring down. Each variant (0, 1, ...) has partials of its
// own and noise of its own, so channels can differ.
std::vector<float> referenceSignal(double sampleRate, std::size_t length, uint64_t variant = 0);

}  // namespace corvx::kestrel::reference
