#pragma once

#include "cvtl/ChannelView.h"

namespace corvx::cvcl {

// A single-channel block processor. It works on the view's samples in place;
// processors that only measure leave them unchanged.
class IChannelProcessor {
 public:
  virtual ~IChannelProcessor() = default;
  virtual void process(cvtl::ChannelView<float>& channel) = 0;
};

}  // namespace corvx::cvcl
