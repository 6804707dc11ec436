#pragma once

#include <cstdint>

namespace orvo::testing {

// The number of global operator new calls made so far by the test program.
// Linking orvo_allocation_counter replaces the global allocation functions.
uint64_t allocationCount();

// What the calling thread has done so far that the audio thread must never
// do. Linking orvo_allocation_counter also wraps the blocking lock and wait
// calls of pthreads and semaphores, and the throwing of C++ exceptions, for
// every object and static library of the test program (the calls made inside
// shared libraries are not seen).
struct ThreadCounts {
  uint64_t allocations = 0;
  uint64_t blockingLocks = 0;
  uint64_t exceptions = 0;
};

ThreadCounts countsOnThisThread();
ThreadCounts operator-(const ThreadCounts& later, const ThreadCounts& earlier);

}  // namespace orvo::testing
