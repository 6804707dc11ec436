#pragma once

#include <cstdint>

#include "cvcl/BiquadCoefficients.h"
#include "cvcl/ChannelProcessor.h"

namespace corvx::cvcl {

class IBiquadProcessor : public IChannelProcessor {
 public:
  // Keeps the filter's memory, so that a sweep does not click, and lets it
  // ring out on the new poles no louder than it is; the same coefficients
  // again change nothing.
  virtual void setCoefficients(const BiquadCoefficients& coefficients) = 0;
};

// Transposed direct form II, which keeps two state values and needs no
// history of inputs or outputs.
class BiquadProcessor final : public IBiquadProcessor {
 public:
  explicit BiquadProcessor(const BiquadCoefficients& coefficients);

  void process(cvtl::ChannelView<float>& channel) override;
  void setCoefficients(const BiquadCoefficients& coefficients) override;

 private:
  template <typename Tail>
  friend void processCascadeThen(BiquadProcessor& first, BiquadProcessor& second, float* samples, uint64_t count,
                                 Tail&& tail);
  template <typename Tail>
  friend void processCascadePairThen(BiquadProcessor& firstA, BiquadProcessor& secondA, float* a,
                                     BiquadProcessor& firstB, BiquadProcessor& secondB, float* b, uint64_t count,
                                     Tail&& tail);

  BiquadCoefficients coefficients_;
  float z1_ = 0.0f;
  float z2_ = 0.0f;
};

// first, then second, over the block in place: the same bits as processing
// the block with each in turn, in one pass.
void processCascade(BiquadProcessor& first, BiquadProcessor& second, float* samples, uint64_t count);
// processCascade over two blocks of count samples each (two channels), the
// four filters in step; the same bits as the two cascades one after the other.
void processCascadePair(BiquadProcessor& firstA, BiquadProcessor& secondA, float* a, BiquadProcessor& firstB,
                        BiquadProcessor& secondB, float* b, uint64_t count);

// The caller owns the result, which starts with zero state.
BiquadProcessor* createBiquadProcessor(float b0, float b1, float b2, float a1, float a2);
void setProcessorCoefficients(IBiquadProcessor& processor, float b0, float b1, float b2, float a1, float a2);

}  // namespace corvx::cvcl
