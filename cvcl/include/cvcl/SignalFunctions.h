#pragma once

#include <cstdint>

#include "cvcl/ChannelProcessor.h"

namespace corvx::cvcl {

// Runs the processor over count samples starting at samples (which may be
// null when count is 0).
void processChannel(IChannelProcessor& processor, float* samples, uint64_t count);

// Mixes b into a, sample by sample: position −1 keeps a, +1 gives b, 0 gives
// both at equal power. Positions outside [−1, 1] act as the nearer end. a and
// b may be the same block.
void equalPowerCrossfade(float* a, const float* b, const float* position, uint64_t count);

float decibelsToGain(float decibels);

// −150 dB stands for silence (a gain of 0 or below).
float gainToDecibels(float gain);

// Whole milliseconds only: fractions are dropped before converting, and the
// count is truncated. Negative or undefined durations give 0.
uint64_t millisecondsToSamples(double sampleRate, float milliseconds);

}  // namespace corvx::cvcl
