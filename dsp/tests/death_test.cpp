#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "kernel_test_support.h"

namespace orvo::dsp::test {
namespace {

// The messages are matched literally, so escape what a regular expression
// would read as syntax.
std::string literal(const std::string& text) {
  std::string pattern;
  for (char ch : text) {
    if (std::string(".[]{}()*+?^$|\\").find(ch) != std::string::npos) pattern += '\\';
    pattern += ch;
  }
  return pattern;
}

struct FatalCase {
  const char* name;
  std::function<void()> call;
  const char* message;
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class KernelDeathTest : public ::testing::TestWithParam<FatalCase> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(KernelDeathTest, BrokenPreconditionStopsTheProgramWithItsMessage) {
  const FatalCase& c = GetParam();
  EXPECT_DEATH(c.call(), literal(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Preconditions, KernelDeathTest,
    ::testing::Values(FatalCase{"ZeroXTimeoutZero", [] { zerox_new(0); }, "timeout has to be longer than 0"},
                      FatalCase{"ZeroXFreeNull", [] { zerox_free(nullptr); }, "assertion failed: !zerox.is_null()"},
                      FatalCase{"HoldFreeNull", [] { hold_free(nullptr); }, "assertion failed: !hold.is_null()"},
                      FatalCase{"PhasorFreeNull", [] { phasor_free(nullptr); }, "assertion failed: !phasor.is_null()"},
                      FatalCase{"AdditiveFreeNull", [] { additive_free(nullptr); },
                                "assertion failed: !additive.is_null()"},
                      FatalCase{"DelayFreeNull", [] { delay_free(nullptr); }, "assertion failed: !delay.is_null()"}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

class DelayCreationDeathTest : public ::testing::TestWithParam<uint64_t> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Twice such a length does not fit the capacity type; creation must stop
// rather than wrap around to a tiny queue.
TEST_P(DelayCreationDeathTest, LengthTooLargeForTheQueueStopsTheProgram) {
  const uint64_t length = GetParam();
  EXPECT_DEATH(delay_new(length), "");
}

INSTANTIATE_TEST_SUITE_P(Lengths, DelayCreationDeathTest,
                         ::testing::Values(uint64_t{1} << 63, (uint64_t{1} << 63) + 12345, UINT64_MAX));

// The smallest timeout and a few real frees, so that the failures above are
// known to come from the precondition and not from the call as such.
TEST(KernelLifecycle, ValidCreateAndFreeDoNotStop) {
  zerox_free(zerox_new(1));
  hold_free(hold_new());
  phasor_free(phasor_new());
  additive_free(additive_new());
  delay_free(delay_new(0));
  delay_free(delay_new(1024));
  SUCCEED();
}

}  // namespace
}  // namespace orvo::dsp::test
