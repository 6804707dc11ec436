// Replaces the global allocation functions, and wraps the blocking pthread and
// semaphore calls and the throwing of exceptions, so that tests can show a
// code path does none of these: none is acceptable on the audio thread.
#include "orvo/testing/AllocationCounter.h"

#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>
#include <typeinfo>

namespace {

std::atomic<uint64_t> allocations{0};
// Plain counters in the executable's own thread-local block: reading or
// bumping them allocates nothing and takes no lock.
thread_local orvo::testing::ThreadCounts threadCounts;

void* countedAllocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++threadCounts.allocations;
  return std::malloc(size == 0 ? 1 : size);
}

// Kept out of line: once inlined into a delete expression, GCC pairs the
// free() with the new expression and warns about a mismatch that is not one.
[[gnu::noinline]] void countedRelease(void* p) noexcept { std::free(p); }

void countLock() { ++threadCounts.blockingLocks; }

}  // namespace

namespace orvo::testing {

uint64_t allocationCount() { return allocations.load(std::memory_order_relaxed); }

ThreadCounts countsOnThisThread() { return threadCounts; }

ThreadCounts operator-(const ThreadCounts& later, const ThreadCounts& earlier) {
  return {later.allocations - earlier.allocations, later.blockingLocks - earlier.blockingLocks,
          later.exceptions - earlier.exceptions};
}

}  // namespace orvo::testing

void* operator new(std::size_t size) {
  if (void* p = countedAllocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = countedAllocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size); }
void operator delete(void* p) noexcept { countedRelease(p); }
void operator delete[](void* p) noexcept { countedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { countedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { countedRelease(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedRelease(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedRelease(p); }

// The linker's --wrap sends every reference to f in the program's own objects
// to __wrap_f, and __real_f to the real f (see testing/CMakeLists.txt).
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming): the
// linker fixes these names.
extern "C" {

int __real_pthread_mutex_lock(pthread_mutex_t* mutex);
int __real_pthread_mutex_timedlock(pthread_mutex_t* mutex, const struct timespec* until);
int __real_pthread_rwlock_rdlock(pthread_rwlock_t* lock);
int __real_pthread_rwlock_wrlock(pthread_rwlock_t* lock);
int __real_pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex);
int __real_pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until);
int __real_sem_wait(sem_t* semaphore);
int __real_sem_timedwait(sem_t* semaphore, const struct timespec* until);
[[noreturn]] void __real___cxa_throw(void* exception, std::type_info* type, void (*destroy)(void*));

int __wrap_pthread_mutex_lock(pthread_mutex_t* mutex) {
  countLock();
  return __real_pthread_mutex_lock(mutex);
}
int __wrap_pthread_mutex_timedlock(pthread_mutex_t* mutex, const struct timespec* until) {
  countLock();
  return __real_pthread_mutex_timedlock(mutex, until);
}
int __wrap_pthread_rwlock_rdlock(pthread_rwlock_t* lock) {
  countLock();
  return __real_pthread_rwlock_rdlock(lock);
}
int __wrap_pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
  countLock();
  return __real_pthread_rwlock_wrlock(lock);
}
int __wrap_pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
  countLock();
  return __real_pthread_cond_wait(condition, mutex);
}
int __wrap_pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until) {
  countLock();
  return __real_pthread_cond_timedwait(condition, mutex, until);
}
int __wrap_sem_wait(sem_t* semaphore) {
  countLock();
  return __real_sem_wait(semaphore);
}
int __wrap_sem_timedwait(sem_t* semaphore, const struct timespec* until) {
  countLock();
  return __real_sem_timedwait(semaphore, until);
}
[[noreturn]] void __wrap___cxa_throw(void* exception, std::type_info* type, void (*destroy)(void*)) {
  ++threadCounts.exceptions;
  __real___cxa_throw(exception, type, destroy);
}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
