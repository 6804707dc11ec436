#pragma once

#include <cstdint>

namespace orvo::testing {

// The number of global operator new calls made so far by the test program.
// Linking orvo_allocation_counter replaces the global allocation functions.
uint64_t allocationCount();

}  // namespace orvo::testing
