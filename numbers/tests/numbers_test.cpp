/*
 * Checks the number readers and writers against the C library and against tables of expected
 * results. The texts in floatTexts go through readFloat and readDecimalDouble and, for reference,
 * through strtof_l and strtod_l bound to a "C" locale; describe turns both readings into strings,
 * so one comparison covers value, sign, error and end. The same pass runs again under a
 * decimal-comma locale.
 */
#include <gtest/gtest.h>

#include <locale.h>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "numbers/CNumbers.h"
#include "orvo/testing/DecimalCommaLocale.h"

namespace corvx::numbers {
namespace {

// strtof or strtod in the "C" locale: the reading readFloat or
// readDecimalDouble gives without the locale.
template <typename Real>
RealReading<Real> cLocaleStrto(const std::string& text) {
  // Made once per Real and kept for the whole run. Passing it explicitly keeps the reference
  // readings independent of the process locale.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  char* end = nullptr;
  // The C functions set errno on failure but never clear it, so an ERANGE left by an earlier text
  // would be taken for this one's.
  errno = 0;
  Real value = 0;
  if constexpr (std::is_same_v<Real, float>)
    value = strtof_l(text.c_str(), &end, cLocale);
  else
    value = strtod_l(text.c_str(), &end, cLocale);
  // With no number to read, end goes back to the start of the text, even past white space: " " is
  // invalid too.
  if (end == text.c_str()) return {0, std::errc::invalid_argument, 0};
  const auto length = static_cast<std::size_t>(end - text.c_str());
  if (errno == ERANGE) return {value, std::errc::result_out_of_range, length};
  return {value, std::errc{}, length};
}

// clang-format off
const char* const floatTexts[] = {
    "16", "7.300000", "  \t-0.5", "\n\v\f\r1", "+3", "-0", "12.5pt", ".25", "5.", "1e3", "2E-1x", "1e", "1e+",
    "7,3", "3.4028234e38", "3.4028236e38", "1e50", "-1e50", "1e-50", "1e-40", "-1e-40", "1.1754942e-38",
    "1.17549435e-38", "inf", "-Infinity", "INFx", "+inf", "nan", "-nan", "nan(12)", "0x1p3", "0X1P3", "-0x1.8p1",
    "0x.8", "0x1.", "0x", "0xp1", "0x.", "0x1p200", "0x1.8p-149", "0x1p-150", "", " ", "abc", "-", "+", "+-1",
    "-+1", ". 5", ".", "-.e1", "e5", "pt12", "- 1",
};
// clang-format on

// A reading in text form: the bits for numbers, or "nan", and where it ends.
template <typename Real>
std::string describe(const RealReading<Real>& reading) {
  if (reading.error != std::errc{} && reading.error != std::errc::result_out_of_range) return "invalid";
  // Value and end are left out: on overflow strtof gives an infinity, while from_chars leaves the
  // magnitude at 0.
  if (reading.error == std::errc::result_out_of_range) return "out of range";
  const auto end = " up to " + std::to_string(reading.end);
  if (std::isnan(reading.value)) return (std::signbit(reading.value) ? "-nan" : "nan") + end;
  char buffer[64];
  // "%a" is exact, so readings one bit apart differ, as do 0 and -0. Its point follows the process
  // locale, but alike on both sides of a comparison.
  std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(reading.value));
  return buffer + end;
}

// For the double reader the reference text is cut at the first x: "0x1p3" becomes "0", ending at
// 1. A text without x stays whole.
void expectStrtofAndStrtodReadings() {
  for (const std::string text : floatTexts)
    EXPECT_EQ(describe(readFloat(text)), describe(cLocaleStrto<float>(text))) << '"' << text << '"';
  // Without the hexadecimal form, "0x1p3" is the 0 before the "x".
  for (const std::string text : floatTexts)
    EXPECT_EQ(describe(readDecimalDouble(text)),
              describe(cLocaleStrto<double>(text.substr(0, text.find_first_of("xX")))))
        << '"' << text << '"';
}

TEST(CNumbers, RealsReadAsStrtofAndStrtodReadThemInTheCLocale) {
  expectStrtofAndStrtodReadings();
  // strtof reads a subnormal it can give exactly without ERANGE.
  EXPECT_EQ(readFloat("0x1p-149").error, std::errc::result_out_of_range);
  // Below the smallest normal double, about 2.2e-308, yet not zero.
  EXPECT_EQ(readDecimalDouble("1e-310").error, std::errc::result_out_of_range);
  // Digits a float rounds away are kept.
  EXPECT_GT(readDecimalDouble("2.0000001").value, 2.0);
}

TEST(CNumbers, OnlyCSpaceIsLeftOver) {
  EXPECT_TRUE(isCSpaceFrom("1.5 \t\n\v\f\r", 3));
  EXPECT_TRUE(isCSpaceFrom("1.5", 3));
  EXPECT_FALSE(isCSpaceFrom("1.5 x", 3));
  EXPECT_FALSE(isCSpaceFrom("1.5\xC2\xA0", 3));
}

TEST(CNumbers, SignedDecimalsReadAsStrtolReadsThem) {
  struct Case {
    const char* text;
    bool negative;
    uint64_t magnitude;
    std::errc error;
  };
  constexpr uint64_t largest = std::numeric_limits<uint64_t>::max();
  const Case cases[] = {
      {"0", false, 0, {}},
      {"  +7x", false, 7, {}},
      {"\t-12.9", true, 12, {}},
      {"007", false, 7, {}},
      {"0x10", false, 0, {}},
      {"18446744073709551615", false, largest, {}},
      {"-18446744073709551616", true, largest, std::errc::result_out_of_range},
      {"", false, 0, std::errc::invalid_argument},
      {"- 1", true, 0, std::errc::invalid_argument},
      {"+-1", false, 0, std::errc::invalid_argument},
      {".5", false, 0, std::errc::invalid_argument},
  };
  for (const Case& c : cases) {
    const SignedMagnitude number = readSignedDecimal(c.text);
    EXPECT_EQ(number.error, c.error) << '"' << c.text << '"';
    // Sign and magnitude mean nothing without digits: "- 1" has already set negative when the
    // digits turn out to be missing.
    if (number.error == std::errc::invalid_argument) continue;
    EXPECT_EQ(number.negative, c.negative) << '"' << c.text << '"';
    EXPECT_EQ(number.magnitude, c.magnitude) << '"' << c.text << '"';
  }
}

TEST(CNumbers, Int32sAreTheOnesStoiGives) {
  EXPECT_EQ(asInt32(readSignedDecimal("2147483647")), 2147483647);
  // Magnitude 2^31 is allowed only with a minus sign, and is negated in 64 bits because it does
  // not fit in an int32_t.
  EXPECT_EQ(asInt32(readSignedDecimal("-2147483648")), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(asInt32(readSignedDecimal(" -0")), 0);
  EXPECT_EQ(asInt32(readSignedDecimal("2147483648")), std::nullopt);
  EXPECT_EQ(asInt32(readSignedDecimal("-2147483649")), std::nullopt);
  EXPECT_EQ(asInt32(readSignedDecimal("99999999999999999999")), std::nullopt);
  EXPECT_EQ(asInt32(readSignedDecimal("x")), std::nullopt);
}

TEST(CNumbers, CountsSaturate) {
  EXPECT_EQ(saturatingCount(2.9), 2u);
  EXPECT_EQ(saturatingCount(-1.0), 0u);
  EXPECT_EQ(saturatingCount(std::nan("")), 0u);
  // 2^64 - 2048, the largest double below 2^64 and so the last one converted rather than
  // saturated.
  EXPECT_EQ(saturatingCount(18446744073709549568.0), 18446744073709549568u);
  EXPECT_EQ(saturatingCount(18446744073709551616.0), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(saturatingCount(std::numeric_limits<double>::infinity()), std::numeric_limits<uint64_t>::max());
}

TEST(CNumbers, FixedNotationRoundsTheExactValue) {
  EXPECT_EQ(writeFixed(7.3f, 6), "7.300000");
  // -2.25 is exact in binary, a true tie, which goes to the even digit.
  EXPECT_EQ(writeFixed(-2.25f, 1), "-2.2");
  // The longest whole part a finite float has: 39 digits, the point and 6 decimals take 46 of
  // writeFixed's 64 characters.
  EXPECT_EQ(writeFixed(std::numeric_limits<float>::max(), 6), "340282346638528859811704183484516925440.000000");
}

// A host may switch the process to a locale with a decimal comma.
TEST(CNumbers, ReadAndWriteTheSameUnderADecimalCommaLocale) {
  const testing::DecimalCommaLocale locale;
  if (!locale.isActive()) GTEST_SKIP() << testing::DecimalCommaLocale::missingMessage;
  // "7,3" matters most here: it must still read as 7 and end at 1, before the comma.
  expectStrtofAndStrtodReadings();
  EXPECT_EQ(writeFixed(0.5f, 6), "0.500000");
}

}  // namespace
}  // namespace corvx::numbers
