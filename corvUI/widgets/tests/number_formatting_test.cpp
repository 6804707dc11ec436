/*
 * Pins down the exact texts of three number formatters: fixed decimals, significant digits, and
 * significant digits with a "k" suffix from one thousand. Tables of value, count and expected text
 * cover rounding, signs and lengths; separate tests cover non-finite values, very large counts and
 * a process locale with a decimal comma. The last of these changes global state, so its fixture
 * restores the earlier locale afterwards.
 */
#include <corvUI/widgets/NumberFormatting.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

namespace corvx::corvUI {
namespace {

constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<double>::infinity();
// Asking for this many digits literally would mean an unbounded text, and adding to it would wrap
// around to a small number.
constexpr auto hugeCount = std::numeric_limits<std::uint64_t>::max();

// The count means decimals for formatFixed and digits for the other two formatters.
struct Case {
  double value;
  std::uint64_t count;
  const char* text;
};

using Formatter = std::string (*)(double, std::uint64_t);

void expectTable(Formatter format, std::initializer_list<Case> cases) {
  for (const auto& c : cases)
    EXPECT_EQ(format(c.value, c.count), c.text) << "value " << c.value << ", count " << c.count;
}

// The sign is decided after rounding: -0.001 at two decimals becomes 0.00 without a minus, while
// -0.006 rounds to -0.01 and keeps it.
TEST(NumberFormattingTest, FixedWritesTheGivenDecimalsAndNeverMinusZero) {
  expectTable(formatFixed, {
                               {1234.6, 0, "1235"},
                               {1.5, 2, "1.50"},
                               {2.4, 0, "2"},
                               {0.5, 2, "0.50"},
                               {-5.0, 2, "-5.00"},
                               {-0.001, 2, "0.00"},
                               {-0.4, 0, "0"},
                               {-0.0, 1, "0.0"},
                               {-0.006, 2, "-0.01"},
                               {99999.0, 0, "99999"},
                           });
}

// The decimals are the digits left over by the whole part: 5.123 with 3 digits has one before the
// point, so two follow. A leading 0 counts as a digit, a minus sign does not. 1500 with 3 digits
// would leave -1, which in unsigned arithmetic is a huge number, so it must end at no decimals.
// The whole part is counted before rounding, and is never cut.
TEST(NumberFormattingTest, SignificantKeepsTheDigitsWithoutWrappingWhenTheWholePartIsLonger) {
  expectTable(formatSignificant, {
                                     {5.123, 3, "5.12"},
                                     {12.34, 3, "12.3"},
                                     {123.4, 3, "123"},
                                     {0.5, 3, "0.50"},
                                     {-5.0, 3, "-5.00"},
                                     {0.0, 3, "0.00"},
                                     {1500.0, 3, "1500"},
                                     {99999.0, 3, "99999"},
                                     {1500.0, 4, "1500"},
                                     {1500.0, 6, "1500.00"},
                                     {1.0, 3, "1.00"},
                                     {10.0, 3, "10.0"},
                                     {999.96, 3, "1000"},
                                     {-0.004, 3, "0.00"},
                                     {12.34, 0, "12"},
                                 });
}

// Rounding can add a digit, and the choice of unit and decimals must follow it. 999.96 with 3
// digits rounds to 1000 and so becomes 1.00k, while 999.4 stays 999. 99.99 first gives 100.0,
// which has one digit too many, and ends as 100. In the same way 99999 is 99.999 thousands and
// ends as 100k.
TEST(NumberFormattingTest, KiloUnitsFromOneThousandAndAfterRoundingUpToIt) {
  expectTable(formatWithKiloUnits, {
                                       {50.0, 3, "50.0"},
                                       {1500.0, 3, "1.50k"},
                                       {999.96, 3, "1.00k"},
                                       {1000.0, 3, "1.00k"},
                                       {99.99, 3, "100"},
                                       {20000.0, 3, "20.0k"},
                                       {12345.0, 3, "12.3k"},
                                       {99999.0, 3, "100k"},
                                       {0.0, 3, "0.00"},
                                       {-5.0, 3, "-5.00"},
                                       {-0.001, 3, "0.00"},
                                       {999.4, 3, "999"},
                                       {1500.0, 4, "1.500k"},
                                       {1600.0, 0, "2k"},
                                       {12.34, 0, "12"},
                                   });
}

// The sign of a NaN is dropped, that of an infinity is kept. Infinity gets no "k" although it is
// above one thousand.
TEST(NumberFormattingTest, ValuesThatAreNotNumbersGiveReadableTexts) {
  for (const auto format : {&formatFixed, &formatSignificant, &formatWithKiloUnits}) {
    EXPECT_EQ(format(nan, 2), "nan");
    EXPECT_EQ(format(-nan, 2), "nan");
    EXPECT_EQ(format(infinity, 2), "inf");
    EXPECT_EQ(format(-infinity, 2), "-inf");
  }
}

TEST(NumberFormattingTest, HostileCountsAreBoundedWhenWriting) {
  // The limit applies to the decimals written, so the significant formatters also end at ten,
  // whatever the count.
  const std::string tenDecimals = "1.5000000000";
  EXPECT_EQ(formatFixed(1.5, maxFormattedDecimals), tenDecimals);
  EXPECT_EQ(formatFixed(1.5, hugeCount), tenDecimals);
  EXPECT_EQ(formatSignificant(1.5, hugeCount), tenDecimals);
  EXPECT_EQ(formatWithKiloUnits(1500.0, hugeCount), tenDecimals + "k");
}

// Hosts may run plug-ins under a locale whose decimal point is a comma.
class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      // The global locale is replaced only once the named one has been constructed. If that
      // throws, nothing has changed and the test is skipped.
      previous = std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
      GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    // Without a decimal comma in the active locale the test below would pass without proving
    // anything.
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  }

  // GoogleTest also calls this after a skip in SetUp; previous then still holds the classic locale
  // it was initialised with.
  void TearDown() override { std::locale::global(previous); }

  std::locale previous{std::locale::classic()};
};

TEST_F(GermanLocale, FormattingIgnoresTheProcessLocale) {
  EXPECT_EQ(formatFixed(1234.5678, 2), "1234.57");
  EXPECT_EQ(formatSignificant(5.123, 3), "5.12");
  EXPECT_EQ(formatWithKiloUnits(1500.0, 3), "1.50k");
  // The rounded text is read back: "100.0" must not read as 1000 with '.' as a
  // thousands separator.
  EXPECT_EQ(formatWithKiloUnits(99.99, 3), "100");
  // Here the rounded value must read back as 1000 for the kilo unit to be chosen.
  EXPECT_EQ(formatWithKiloUnits(999.96, 3), "1.00k");
  EXPECT_EQ(formatWithKiloUnits(12345.0, 3), "12.3k");
}

}  // namespace
}  // namespace corvx::corvUI
