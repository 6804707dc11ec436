/*
 * Turns numbers into display text, using the classic locale so that the decimal point is a dot
 * whatever the global locale is. formatFixed does the printing, and the other two formatters work
 * out how many decimals to ask it for.
 */
#include <corvUI/widgets/NumberFormatting.h>

#include <algorithm>
#include <cmath>
#include <ios>
#include <locale>
#include <sstream>

namespace corvx::corvUI {

namespace {

std::string nonFiniteText(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0.0 ? "-inf" : "inf";
}

// A value that rounds to zero keeps its sign in the stream's output.
void dropSignOfZero(std::string& text) {
  // "-0.00" becomes "0.00", while "-0.01" keeps its sign.
  if (!text.empty() && text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
}

// 250 gives 3. Values below 1, negative ones included, count as one whole digit.
std::uint64_t wholeDigitsOf(double value) {
  if (!(value >= 1.0)) return 1;
  return static_cast<std::uint64_t>(std::log10(value) + 1.0);
}

double readBack(const std::string& text) {
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  double value = 0.0;
  stream >> value;
  return value;
}

}  // namespace

std::string formatFixed(double value, std::uint64_t decimals) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  stream << std::fixed;
  stream.precision(static_cast<std::streamsize>(std::min(decimals, maxFormattedDecimals)));
  stream << value;
  auto text = stream.str();
  dropSignOfZero(text);
  return text;
}

// 12.346 with 4 digits has 2 whole digits, so 2 decimals remain: "12.35".
std::string formatSignificant(double value, std::uint64_t digits) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  const auto wholeDigits = wholeDigitsOf(value);
  return formatFixed(value, digits > wholeDigits ? digits - wholeDigits : 0);
}

std::string formatWithKiloUnits(double value, std::uint64_t digits) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  const auto inThousands = [](double v) { return v >= 1000.0 ? v / 1000.0 : v; };

  auto text = formatSignificant(inThousands(value), digits);
  const auto length =
      static_cast<std::uint64_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != '.'; }));
  const auto rounded = readBack(text);
  // Rounding can add a digit: 999.96 with 4 digits first becomes "1000.0", which has 5, so the
  // rounded value is formatted again as "1.000" and then gets its 'k'.
  if (digits < length) text = formatSignificant(inThousands(rounded), digits);
  if (value >= 1000.0 || rounded >= 1000.0) text += 'k';
  return text;
}

}  // namespace corvx::corvUI
