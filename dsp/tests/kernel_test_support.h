// Shared helpers for the kernel tests: owning handles, a type-erased block
// processor, and block-by-block drivers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dsp/kernels.h"

namespace orvo::dsp::test {

struct KernelDeleter {
  void operator()(ZeroX* k) const { zerox_free(k); }
  void operator()(Hold* k) const { hold_free(k); }
  void operator()(Phasor* k) const { phasor_free(k); }
  void operator()(Additive* k) const { additive_free(k); }
  void operator()(Delay* k) const { delay_free(k); }
};

template <typename K>
using Owned = std::unique_ptr<K, KernelDeleter>;

inline Owned<ZeroX> make_zerox(uint64_t timeout) { return Owned<ZeroX>(zerox_new(timeout)); }
inline Owned<Hold> make_hold() { return Owned<Hold>(hold_new()); }
inline Owned<Phasor> make_phasor() { return Owned<Phasor>(phasor_new()); }
inline Owned<Additive> make_additive() { return Owned<Additive>(additive_new()); }
inline Owned<Delay> make_delay(uint64_t length) { return Owned<Delay>(delay_new(length)); }

constexpr double kPi = 3.14159265358979323846;

// Any kernel, reduced to its process call, keeping its handle alive.
using Processor = std::function<void(float*, uint64_t)>;

template <typename K>
Processor processor(Owned<K> kernel, void (*process)(K*, float*, uint64_t)) {
  std::shared_ptr<K> shared(kernel.release(), KernelDeleter{});
  return [shared, process](float* samples, uint64_t count) { process(shared.get(), samples, count); };
}

// Runs the signal through the processor in blocks whose sizes cycle through
// `sizes` (zero sizes included, which must not matter), and returns the output.
inline std::vector<float> run_blocks(const Processor& process, std::vector<float> signal,
                                     const std::vector<std::size_t>& sizes) {
  const bool any_progress = std::any_of(sizes.begin(), sizes.end(), [](std::size_t s) { return s > 0; });
  if (!any_progress) return signal;
  std::size_t offset = 0;
  for (std::size_t i = 0; offset < signal.size(); i = (i + 1) % sizes.size()) {
    const std::size_t count = std::min(sizes[i], signal.size() - offset);
    process(signal.data() + offset, count);
    offset += count;
  }
  return signal;
}

inline std::vector<float> run_whole(const Processor& process, std::vector<float> signal) {
  process(signal.data(), signal.size());
  return signal;
}

// Small deterministic generator so that test signals are the same on every
// platform (std::uniform_real_distribution is not).
class Lcg {
 public:
  explicit Lcg(uint64_t seed) : state_(seed) {}
  uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  // Uniform in [-1, 1).
  float bipolar() { return static_cast<float>(next()) / 1073741824.0f - 1.0f; }

 private:
  uint64_t state_;
};

}  // namespace orvo::dsp::test
