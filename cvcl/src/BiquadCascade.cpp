/*
 * Runs two biquads in series over one block, or two such pairs over two blocks, by giving the
 * shared cascade loops a tail that writes each result back to its own index.
 */
#include <cstdint>

#include "cvcl/BiquadCascadeLoops.h"
#include "cvcl/BiquadProcessor.h"

namespace corvx::cvcl {

void processCascade(BiquadProcessor& first, BiquadProcessor& second, float* samples, uint64_t count) {
  processCascadeThen(first, second, samples, count, [samples](uint64_t i, float y) { samples[i] = y; });
}

void processCascadePair(BiquadProcessor& firstA, BiquadProcessor& secondA, float* a, BiquadProcessor& firstB,
                        BiquadProcessor& secondB, float* b, uint64_t count) {
  processCascadePairThen(firstA, secondA, a, firstB, secondB, b, count, [a, b](uint64_t i, float yA, float yB) {
    a[i] = yA;
    b[i] = yB;
  });
}

}  // namespace corvx::cvcl
