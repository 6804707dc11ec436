/*
 * Checks the biquad coefficients from three independent sides: the frequency response against
 * analog prototypes, the exact bits against a plain single-precision evaluation, and one case
 * worked by hand. Further tests cover the limits put on frequency and Q, the setters, the ways to
 * create a generator and the rejection of unknown types. Nearly all of them go through
 * coefficientsOf, which builds a fresh generator for each set of parameters, so no state passes
 * from one check to the next. Filter types are plain numbers from 0 to 5, and the name tables,
 * switch branches and case lists must keep the same numbering.
 */
#include <gtest/gtest.h>

#include "orvo/testing/SameBits.h"

#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cvcl/BiquadCoefficientConverter.h"
#include "cvcl/BiquadCoefficientGenerator.h"
#include "cvcl/Factory.h"

namespace corvx::cvcl {
namespace {

using Complex = std::complex<double>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kSampleRate = 48000.0;

// Fixes the order b0, b1, b2, a1, a2 that every expected array here follows. Comparing two such
// arrays with == treats +0 and -0 as equal, so the bit-exact test uses sameBits instead.
std::array<float, 5> asArray(const BiquadCoefficients& c) { return {c.b0, c.b1, c.b2, c.a1, c.a2}; }

std::unique_ptr<BiquadCoefficientGenerator> makeGenerator(int type, float frequency, float gain, float q) {
  return std::unique_ptr<BiquadCoefficientGenerator>(
      createBiquadCoefficientGenerator(type, kSampleRate, frequency, gain, q));
}

// The temporary generator lives until the end of the return expression, and the coefficients are
// returned by value, so they outlive it.
BiquadCoefficients coefficientsOf(int type, float frequency, float gain, float q) {
  return makeGenerator(type, frequency, gain, q)->getCoefficients();
}

// Evaluates the transfer function on the unit circle, nested in powers of z⁻¹. The leading
// denominator coefficient is 1, and a1 and a2 are added, which matches a difference equation that
// subtracts the feedback terms. At 12 kHz, a quarter of the rate, zInv is -j.
Complex digitalResponse(const BiquadCoefficients& c, double hertz) {
  const Complex zInv = std::polar(1.0, -2.0 * kPi * hertz / kSampleRate);
  return (double(c.b0) + zInv * (double(c.b1) + zInv * double(c.b2))) /
         (1.0 + zInv * (double(c.a1) + zInv * double(c.a2)));
}

// The analog prototypes the designs start from, in s normalised to the filter
// frequency; v is the linear gain of |gainDb|.
using Prototype = Complex (*)(Complex s, double v, double q);

// At the centre s = j, so s² + 1 vanishes and the ratio of the remaining terms is exactly v,
// whatever q is.
Complex peakBoost(Complex s, double v, double q) { return (s * s + v / q * s + 1.0) / (s * s + s / q + 1.0); }
Complex highpass(Complex s, double, double q) { return s * s / (s * s + s / q + 1.0); }
Complex lowpass(Complex s, double, double q) { return 1.0 / (s * s + s / q + 1.0); }
Complex bandpass(Complex s, double, double q) { return (s / q) / (s * s + s / q + 1.0); }
// Tends to 1 for small s and to v for large s. Q has no part in it, because the shelf's
// denominator has the fixed damping √2.
Complex highShelfBoost(Complex s, double v, double) {
  return (v * s * s + std::sqrt(2.0 * v) * s + 1.0) / (s * s + std::sqrt(2.0) * s + 1.0);
}
// Mirrors the high shelf: the gain is v at s = 0 and tends to 1 for large s.
Complex lowShelfBoost(Complex s, double v, double) {
  return (s * s + std::sqrt(2.0 * v) * s + v) / (s * s + std::sqrt(2.0) * s + 1.0);
}
// A cut of n dB undoes a boost of n dB.
Complex peakCut(Complex s, double v, double q) { return 1.0 / peakBoost(s, v, q); }
Complex highShelfCut(Complex s, double v, double q) { return 1.0 / highShelfBoost(s, v, q); }
Complex lowShelfCut(Complex s, double v, double q) { return 1.0 / lowShelfBoost(s, v, q); }

// The prototype has to match the sign of gainDb, since it receives only the linear size of the
// gain. That is why boosts and cuts are separate cases with separate functions.
struct ResponseCase {
  std::string name;
  int type;
  float gainDb;
  float q;
  Prototype prototype;
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ResponseCase& c, std::ostream* os) { *os << c.name; }

class FilterResponse : public ::testing::TestWithParam<ResponseCase> {};

// The bilinear transform maps the digital frequency f to the analog
// tan(π·f/fs), so the digital response at f must equal the prototype's at
// tan(π·f/fs) / tan(π·f0/fs).
TEST_P(FilterResponse, MatchesTheBilinearTransformOfItsPrototype) {
  const ResponseCase& c = GetParam();
  constexpr double kCentre = 3000.0;
  const BiquadCoefficients coefficients = coefficientsOf(c.type, float(kCentre), c.gainDb, c.q);
  // Dividing by this puts the filter frequency at s = j. For 3 kHz it is tan(π/16), about 0.199.
  const double warpedCentre = std::tan(kPi * kCentre / kSampleRate);
  const double v = std::pow(10.0, std::fabs(c.gainDb) / 20.0);
  // The frequencies lie on both sides of the centre and on it, and stay below 24 kHz, where the
  // tangent has its pole.
  for (const double hertz : {20.0, 300.0, 2000.0, 3000.0, 4500.0, 15000.0, 23000.0}) {
    const Complex s(0.0, std::tan(kPi * hertz / kSampleRate) / warpedCentre);
    const Complex expected = c.prototype(s, v, c.q);
    const Complex actual = digitalResponse(coefficients, hertz);
    // The relative part allows for single-precision coefficients. The absolute part matters where
    // the response nearly vanishes: the highpass at 20 Hz is only about 4e-5, and a purely
    // relative bound would shrink to about 4e-9.
    EXPECT_LE(std::abs(actual - expected), 1e-4 * std::abs(expected) + 1e-6)
        << "at " << hertz << " Hz: expected " << expected << ", got " << actual;
  }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, FilterResponse,
                         ::testing::Values(ResponseCase{"PeakBoost", 0, 6.0f, 2.0f, peakBoost},
                                           ResponseCase{"PeakCut", 0, -6.0f, 2.0f, peakCut},
                                           ResponseCase{"Highpass", 1, 0.0f, 0.8f, highpass},
                                           ResponseCase{"Lowpass", 2, 0.0f, 0.8f, lowpass},
                                           ResponseCase{"Bandpass", 3, 0.0f, 1.5f, bandpass},
                                           ResponseCase{"HighShelfBoost", 4, 9.0f, 1.0f, highShelfBoost},
                                           ResponseCase{"HighShelfCut", 4, -9.0f, 1.0f, highShelfCut},
                                           ResponseCase{"LowShelfBoost", 5, 9.0f, 1.0f, lowShelfBoost},
                                           ResponseCase{"LowShelfCut", 5, -9.0f, 1.0f, lowShelfCut}),
                         [](const ::testing::TestParamInfo<ResponseCase>& info) { return info.param.name; });

// Numerator and denominator are evaluated in the same order, so a flat peak
// is flat to the bit apart from the final scaling of b0.
TEST(PeakCoefficients, ZeroGainCancelsExactly) {
  for (const float frequency : {50.0f, 1000.0f, 12345.0f}) {
    for (const float q : {0.3f, 0.7071f, 7.0f}) {
      const BiquadCoefficients c = coefficientsOf(0, frequency, 0.0f, q);
      // At 0 dB v is 1, so each numerator term has the same value as its denominator term and is
      // scaled by the same norm, which makes exact equality a fair demand.
      EXPECT_EQ(c.b1, c.a1) << frequency << " Hz, q " << q;
      EXPECT_EQ(c.b2, c.a2) << frequency << " Hz, q " << q;
      // b0 is the denominator times its own rounded reciprocal, which can miss 1 by a rounding
      // step, hence a tolerance here only.
      EXPECT_NEAR(c.b0, 1.0f, 2e-7f) << frequency << " Hz, q " << q;
    }
  }
}

TEST(BiquadCoefficientGenerator, IgnoresSettingsItsTypeDoesNotUse) {
  struct Case {
    int type;
    float gainA, qA, gainB, qB;
  };
  // Types 1 to 3 change the gain and keep Q, while the shelves change Q and keep the gain. Only
  // the setting the type should ignore differs within a row.
  const Case cases[] = {
      {1, 0.0f, 0.8f, 12.0f, 0.8f}, {2, 0.0f, 0.8f, -12.0f, 0.8f}, {3, -3.0f, 2.0f, 24.0f, 2.0f},
      {4, 6.0f, 0.3f, 6.0f, 5.0f},  {5, -6.0f, 0.3f, -6.0f, 5.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asArray(coefficientsOf(c.type, 1000.0f, c.gainA, c.qA)),
              asArray(coefficientsOf(c.type, 1000.0f, c.gainB, c.qB)))
        << "type " << c.type;
  }
}

TEST(BiquadCoefficientGenerator, HoldsTheFrequencyInsideTheUsableBand) {
  const HighpassCoefficientConverter converter;
  // The converter takes frequency as a fraction of the sample rate and is called directly at the
  // upper limit. 0.458 of 48 kHz is 21984 Hz, so even the 22000 Hz case lies just above it.
  const auto atLimit = asArray(converter.convert(0.458f, 0.0f, 0.8f));
  for (const float frequency : {22000.0f, 24000.0f, 1.0e6f}) {
    EXPECT_EQ(asArray(coefficientsOf(1, frequency, 0.0f, 0.8f)), atLimit) << frequency << " Hz";
  }
  // At 0 Hz the highpass degenerates to (1 − z⁻¹)² / (1 − z⁻¹)².
  const std::array<float, 5> atZero{1.0f, -2.0f, 1.0f, -2.0f, 1.0f};
  // Negative frequencies are held at 0, where K = tan(0) = 0. The denominator is then 1, b1 and a1
  // are both -2, and the other coefficients are 1.
  for (const float frequency : {0.0f, -1.0f, -30000.0f}) {
    EXPECT_EQ(asArray(coefficientsOf(1, frequency, 0.0f, 0.8f)), atZero) << frequency << " Hz";
  }
}

TEST(BiquadCoefficientGenerator, RaisesTinyQToTheSmallestUsable) {
  const BandpassCoefficientConverter converter;
  // The expected set comes straight from the converter at the minimum Q. The frequency is divided
  // in single precision because the comparison below is exact.
  const auto atMinimum = asArray(converter.convert(1000.0f / 48000.0f, 0.0f, 0.0001f));
  for (const float q : {0.0f, 0.00001f, -2.0f}) {
    EXPECT_EQ(asArray(coefficientsOf(3, 1000.0f, 0.0f, q)), atMinimum) << "q " << q;
  }
}

TEST(BiquadCoefficientGenerator, SettersTakeEffectOnTheNextComputation) {
  auto generator = makeGenerator(0, 1000.0f, 0.0f, 1.0f);
  generator->setGain(-4.0f);
  generator->setQ(3.0f);
  setFilterFrequency(*generator, 2500.0f);
  // A generator built with the final values is the reference, so nothing of the initial 1000 Hz, 0
  // dB and Q of 1 may survive the three setters.
  EXPECT_EQ(asArray(computeCoefficients(*generator)), asArray(coefficientsOf(0, 2500.0f, -4.0f, 3.0f)));
}

// The free function, the factory and the constructor reach the same converter
// for each type number.
TEST(BiquadCoefficientGenerator, EveryCreationPathAgreesOnTheFilterType) {
  const std::pair<int, BiquadFilterType> types[] = {
      {0, BiquadFilterType::Peak},     {1, BiquadFilterType::Highpass},  {2, BiquadFilterType::Lowpass},
      {3, BiquadFilterType::Bandpass}, {4, BiquadFilterType::HighShelf}, {5, BiquadFilterType::LowShelf},
  };
  Factory factory;
  for (const auto& [number, type] : types) {
    // The gain is deliberately not zero: at 0 dB the peak and both shelves are all flat, and a
    // mix-up between them would hardly show.
    const auto expected = asArray(coefficientsOf(number, 2000.0f, 5.0f, 0.9f));
    EXPECT_EQ(asArray(BiquadCoefficientGenerator(type, kSampleRate, 2000.0f, 5.0f, 0.9f, factory).getCoefficients()),
              expected)
        << "type " << number;
    EXPECT_EQ(
        asArray(factory.createBiquadCoefficientGenerator(number, kSampleRate, 2000.0f, 5.0f, 0.9f)->getCoefficients()),
        expected)
        << "type " << number;
  }
}

// The coefficient table evaluated plainly in single precision, row by row and
// in the order the library defines: K = tan(f·π), V = 10^(|gain| / 20), every
// three-term sum as (constant ± linear) + squared, every coefficient its
// numerator times norm = 1 / denominator.
std::array<float, 5> plainCoefficients(int type, float hertz, float gainDb, float q) {
  // The limits come before any arithmetic that needs them: the tangent stays short of its pole at
  // half the sample rate, and the divisions by q never meet zero.
  float f = hertz / static_cast<float>(kSampleRate);
  if (f > 0.458f) f = 0.458f;
  if (f < 0.0f) f = 0.0f;
  if (q < 0.0001f) q = 0.0001f;
  const float k = std::tan(f * 3.1415927f);
  const float kk = k * k;
  // The gain enters by magnitude only; its sign is kept in boost and decides which polynomial goes
  // on top. Both +6 dB and -6 dB give v of about 1.995.
  const float v = std::pow(10.0f, std::fabs(gainDb) / 20.0f);
  const bool boost = gainDb >= 0.0f;
  const float twoKkMinusOne = 2.0f * (kk - 1.0f);
  // Denominator first, then the numerators of b0, b1, b2, a1, a2.
  std::array<float, 6> row{};
  switch (type) {
    case 0: {  // Peak: K/Q as (1/Q)·K, V·K/Q as (V/Q)·K
      const float kq = (1.0f / q) * k;
      const float vkq = (v / q) * k;
      const float flat = (1.0f + kq) + kk;
      const float raised = (1.0f + vkq) + kk;
      // A boost puts the raised polynomial over the flat one, and a cut swaps the two, which
      // inverts the response. The middle term of the peak is the same in both, so only the outer
      // terms trade places.
      if (boost)
        row = {flat, raised, twoKkMinusOne, (1.0f - vkq) + kk, twoKkMinusOne, (1.0f - kq) + kk};
      else
        row = {raised, flat, twoKkMinusOne, (1.0f - kq) + kk, twoKkMinusOne, (1.0f - vkq) + kk};
      break;
    }
    case 1:
    case 2:
    case 3: {  // Highpass, Lowpass, Bandpass: K/Q by one division
      // This is not interchangeable with the peak's (1/Q)·K: one rounding instead of two can
      // change the last bit, and the comparison is bit for bit.
      const float kq = k / q;
      const float b0 = type == 1 ? 1.0f : type == 2 ? kk : kq;
      const float b1 = type == 1 ? -2.0f : 0.0f;
      const float b2 = type == 1 ? 1.0f : type == 2 ? kk : 0.0f;
      row = {(1.0f + kq) + kk, b0, b1, b2, twoKkMinusOne, (1.0f - kq) + kk};
      break;
    }
    case 4: {  // HighShelf
      const float root2k = std::sqrt(2.0f) * k;
      const float root2vk = std::sqrt(v + v) * k;
      const float flat = (1.0f + root2k) + kk;
      const float raised = (v + root2vk) + kk;
      // Here the constant term carries v, so the middle term of the raised polynomial is 2(K² -
      // v). In a cut it moves to a1 along with the rest of that polynomial.
      if (boost)
        row = {flat, raised, 2.0f * (kk - v), (v - root2vk) + kk, twoKkMinusOne, (1.0f - root2k) + kk};
      else
        row = {raised, flat, twoKkMinusOne, (1.0f - root2k) + kk, 2.0f * (kk - v), (v - root2vk) + kk};
      break;
    }
    case 5: {  // LowShelf: V·K² as (V·K)·K
      const float root2k = std::sqrt(2.0f) * k;
      const float root2vk = std::sqrt(v + v) * k;
      const float vkk = (v * k) * k;
      const float flat = (1.0f + root2k) + kk;
      // The low shelf carries v on the squared term instead, so the constant stays 1 and the
      // middle term becomes 2(V·K² - 1).
      const float raised = (1.0f + root2vk) + vkk;
      if (boost)
        row = {flat, raised, 2.0f * (vkk - 1.0f), (1.0f - root2vk) + vkk, twoKkMinusOne, (1.0f - root2k) + kk};
      else
        row = {raised, flat, twoKkMinusOne, (1.0f - root2k) + kk, 2.0f * (vkk - 1.0f), (1.0f - root2vk) + vkk};
      break;
    }
  }
  // Multiplying by one rounded reciprocal can differ in the last bit from dividing each numerator
  // by row[0], so the order has to stay as it is.
  const float norm = 1.0f / row[0];
  std::array<float, 5> c{row[1] * norm, row[2] * norm, row[3] * norm, row[4] * norm, row[5] * norm};
  if (type == 2) c[1] = c[0] + c[0];  // Lowpass: b1 = b0 + b0
  if (type == 3) {                    // Bandpass: b1 = +0, b2 = −b0
    c[1] = 0.0f;
    // Negation keeps the sign bit in play: at 0 Hz b0 is +0 and b2 becomes -0.
    c[2] = -c[0];
  }
  return c;
}

using orvo::testing::sameBits;

class PlainSinglePrecision : public ::testing::TestWithParam<int> {};

// Across the whole band (and beyond both ends), cuts and boosts and every
// usable Q, the coefficients are the plain evaluation's to the bit.
TEST_P(PlainSinglePrecision, CoefficientsAreThoseOfTheDefinedOrderToTheBit) {
  const int type = GetParam();
  std::vector<float> frequencies{-100.0f, 0.0f, 1.0f};
  // Steps of 7 percent spread the points evenly on a logarithmic scale and run past the upper
  // limit of 21984 Hz, so the held range is covered too.
  for (float hertz = 5.0f; hertz < 30000.0f; hertz *= 1.07f) frequencies.push_back(hertz);
  int compared = 0;
  for (const float hertz : frequencies) {
    for (const float gainDb : {-24.0f, -9.5f, -6.0f, -0.25f, 0.0f, 0.25f, 3.0f, 6.0f, 12.5f, 24.0f}) {
      for (const float q : {0.0f, 0.05f, 0.3f, 0.5f, 0.7071f, 0.8f, 1.0f, 2.5f, 9.0f, 40.0f}) {
        const auto actual = asArray(coefficientsOf(type, hertz, gainDb, q));
        const auto expected = plainCoefficients(type, hertz, gainDb, q);
        // An assertion rather than an expectation stops at the first mismatch instead of reporting
        // thousands of them.
        ASSERT_TRUE(sameBits(actual, expected))
            << hertz << " Hz, " << gainDb << " dB, q " << q << ": got " << ::testing::PrintToString(actual)
            << ", expected " << ::testing::PrintToString(expected);
        ++compared;
      }
    }
  }
  // Guards against loops that silently compare nothing. The sweep gives 129 frequencies plus the 3
  // listed first, and with 10 gains and 10 Q values that makes 13200 comparisons.
  EXPECT_GT(compared, 10000);
}

// The type number indexes the table directly, so the names must stay in type order and cover the
// whole instantiated range, 0 to 5.
std::string filterTypeName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Peak", "Highpass", "Lowpass", "Bandpass", "HighShelf", "LowShelf"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(AllTypes, PlainSinglePrecision, ::testing::Range(0, 6), filterTypeName);

// Worked by hand: at a quarter of the sample rate K = tan(π/4) rounds to 1 in
// single precision, so a Q of 1 gives the denominator 3 and norm = 1/3.
TEST(BiquadCoefficientsByHand, QuarterRateHighpass) {
  const float third = 1.0f / 3.0f;
  // With K = 1 the term 2(K² - 1) makes a1 zero, and (1 - 1) + 1 leaves 1 for a2. The products are
  // written as numerator times norm so that they round as the library's do.
  const std::array<float, 5> expected{1.0f * third, -2.0f * third, 1.0f * third, 0.0f, 1.0f * third};
  EXPECT_EQ(asArray(coefficientsOf(1, static_cast<float>(kSampleRate) / 4.0f, 0.0f, 1.0f)), expected);
}

// Checks the message as well as the type, so an out_of_range thrown by some container lookup does
// not pass for the intended one. An exception of another type is not caught here and fails the
// test in googletest itself.
void expectNoSuchFilterType(const std::function<void()>& create) {
  try {
    create();
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "BiquadCoefficientGenerator: no such filter type");
  }
}

TEST(BiquadCoefficientGenerator, RejectsUnknownFilterTypes) {
  Factory factory;
  // -1 and 6 are the nearest numbers on either side of the valid range 0 to 5.
  for (const int type : {-1, 6, 1000}) {
    SCOPED_TRACE(type);
    expectNoSuchFilterType([&] {
      BiquadCoefficientGenerator(static_cast<BiquadFilterType>(type), kSampleRate, 1000.0f, 0.0f, 1.0f, factory);
    });
    expectNoSuchFilterType([&] { factory.createBiquadCoefficientGenerator(type, kSampleRate, 1000.0f, 0.0f, 1.0f); });
    // The free function looks the type up before any generator exists.
    EXPECT_THROW(makeGenerator(type, 1000.0f, 0.0f, 1.0f), std::out_of_range);
  }
}

}  // namespace
}  // namespace corvx::cvcl
