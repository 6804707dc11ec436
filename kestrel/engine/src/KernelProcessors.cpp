/*
 * Each constructor makes its kernel and hands the pointer to the KernelProcessor base, which owns
 * it from then on and runs its process function. The setters pass their values on unchanged, so
 * any limit on them is the kernel's own. The checks made here cover a zero timeout and unequal
 * block sizes, and both throw std::invalid_argument.
 */
#include "kestrel/engine/KernelProcessors.h"

#include <stdexcept>

namespace corvx::kestrel::engine {

namespace {

// The kernel stops the whole program on a zero timeout; refuse it here instead.
uint64_t checkedTimeout(uint64_t timeout) {
  if (timeout == 0) throw std::invalid_argument("timeout has to be longer than 0");
  return timeout;
}

}  // namespace

// The check runs before zerox_new, so a refused timeout leaves no kernel to free.
ZeroXProcessor::ZeroXProcessor(uint64_t timeout) : KernelProcessor(zerox_new(checkedTimeout(timeout))) {}

void ZeroXProcessor::setSkip(uint64_t count) { zerox_set_skip(kernel(), count); }

void ZeroXProcessor::setMinLength(uint64_t samples) { zerox_set_min_length(kernel(), samples); }

AdditiveProcessor::AdditiveProcessor() : KernelProcessor(additive_new()) {}

void AdditiveProcessor::setHarmonic(uint64_t index, float amplitude) {
  additive_set_harmonic(kernel(), index, amplitude);
}

void AdditiveProcessor::processEnveloped(Buffer& x, const Buffer& envelope, Buffer& copy) {
  // The kernel gets one length for three pointers, so unequal blocks are refused before any sample
  // is touched.
  if (envelope.size() != x.size() || copy.size() != x.size())
    throw std::invalid_argument("the envelope and the copy must be as long as the block");
  additive_process_enveloped(kernel(), x.data(), envelope.data(), copy.data(), x.size());
}

PhasorProcessor::PhasorProcessor(uint64_t pendingPeriods) : KernelProcessor(phasor_new()) {
  // Engine passes its period bound here: an analysis period of 1024 with blocks of 64 gives 1087.
  phasor_reserve(kernel(), pendingPeriods);
}

void PhasorProcessor::setDutyCycle(float fraction) { phasor_set_duty_cycle(kernel(), fraction); }

HoldProcessor::HoldProcessor(uint64_t pendingPeriods) : KernelProcessor(hold_new()) {
  hold_reserve(kernel(), pendingPeriods);
}

void HoldProcessor::setThreshold(float fraction) { hold_set_threshold(kernel(), fraction); }

void HoldProcessor::setBoost(float fraction) { hold_set_boost(kernel(), fraction); }

void HoldProcessor::setGate(float fraction) { hold_set_gate(kernel(), fraction); }

DelayProcessor::DelayProcessor(uint64_t length) : KernelProcessor(delay_new(length)) {}

}  // namespace corvx::kestrel::engine
