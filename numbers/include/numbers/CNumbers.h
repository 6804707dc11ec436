#pragma once

// Numbers read and written as the "C" locale has them, whatever locale the
// host has switched the process to, on std::from_chars / std::to_chars. The
// readers report what went wrong as a std::errc; each caller maps that onto
// its own errors.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace corvx::numbers {

// The "C" locale's white space, which strtol and strtof skip there.
constexpr bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Truncation towards zero to a count, for values that may be negative, NaN or
// huge: those give 0, and anything from 2^64 on the largest count, instead of
// the undefined conversion.
constexpr uint64_t saturatingCount(double value) {
  constexpr double twoToThe64 = 18446744073709551616.0;
  if (!(value > 0.0)) return 0;
  if (value >= twoToThe64) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(value);
}

struct SignedMagnitude {
  bool negative = false;
  // The largest count when error is result_out_of_range.
  uint64_t magnitude = 0;
  // invalid_argument when no digit follows the white space and sign;
  // result_out_of_range when the digits are beyond 64 bits.
  std::errc error{};
};

// Leading C white space, an optional sign and decimal digits, as strtol reads
// them; the rest of the text is left.
inline SignedMagnitude readSignedDecimal(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && isCSpace(text[first])) ++first;
  SignedMagnitude number;
  if (first < text.size() && (text[first] == '+' || text[first] == '-')) {
    number.negative = text[first] == '-';
    ++first;
  }
  // from_chars takes no sign for an unsigned type: "+-1" is refused.
  number.error = std::from_chars(text.data() + first, text.data() + text.size(), number.magnitude).ec;
  if (number.error == std::errc::result_out_of_range) number.magnitude = std::numeric_limits<uint64_t>::max();
  return number;
}

// The number as std::stoi gives it, when it fits in 32 bits.
constexpr std::optional<int32_t> asInt32(const SignedMagnitude& number) {
  const uint64_t limit = number.negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  if (number.error != std::errc{} || number.magnitude > limit) return std::nullopt;
  return number.negative ? static_cast<int32_t>(-static_cast<int64_t>(number.magnitude))
                         : static_cast<int32_t>(number.magnitude);
}

template <typename Real>
struct RealReading {
  Real value = 0;
  // invalid_argument when no number starts the text (after C white space);
  // result_out_of_range when strtof / strtod reports ERANGE: beyond the
  // type's range, or a non-zero number that would lose precision below its
  // normal range.
  std::errc error{};
  // Where the number read ends in the text; the rest is the caller's.
  std::size_t end = 0;
};

using FloatReading = RealReading<float>;

namespace detail {

constexpr bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

template <typename Real>
RealReading<Real> readReal(std::string_view text, bool hexadecimalAllowed) {
  const char* position = text.data();
  const char* const end = text.data() + text.size();
  while (position != end && isCSpace(*position)) ++position;
  bool negative = false;
  if (position != end && (*position == '+' || *position == '-')) {
    negative = *position == '-';
    ++position;
  }
  RealReading<Real> reading;
  // The sign is read here: from_chars would take a second one.
  if (position == end || *position == '-') {
    reading.error = std::errc::invalid_argument;
    return reading;
  }
  Real magnitude = 0;
  std::from_chars_result result{};
  const bool hexadecimal =
      hexadecimalAllowed && end - position > 2 && position[0] == '0' && (position[1] == 'x' || position[1] == 'X') &&
      (isHexDigit(position[2]) || (position[2] == '.' && end - position > 3 && isHexDigit(position[3])));
  if (hexadecimal) {
    result = std::from_chars(position + 2, end, magnitude, std::chars_format::hex);
  } else {
    result = std::from_chars(position, end, magnitude, std::chars_format::general);
  }
  if (result.ec == std::errc{} && magnitude != 0 && magnitude < std::numeric_limits<Real>::min())
    result.ec = std::errc::result_out_of_range;
  reading.error = result.ec;
  reading.value = negative ? -magnitude : magnitude;
  if (result.ec != std::errc::invalid_argument) reading.end = static_cast<std::size_t>(result.ptr - text.data());
  return reading;
}

}  // namespace detail

// Leading C white space and the longest float strtof would read there:
// an optional sign, then decimal digits with an optional point and exponent,
// hexadecimal ("0x1.8p3"), "inf", "infinity" or "nan", in either case. Unlike
// strtof, a subnormal result is always out of range, even the rare one the
// text gives exactly.
inline FloatReading readFloat(std::string_view text) { return detail::readReal<float>(text, true); }

// As readFloat, in double precision and without the hexadecimal form: what
// people write by hand.
inline RealReading<double> readDecimalDouble(std::string_view text) { return detail::readReal<double>(text, false); }

// Whether nothing but C white space is left from `position` on.
constexpr bool isCSpaceFrom(std::string_view text, std::size_t position) {
  for (; position < text.size(); ++position)
    if (!isCSpace(text[position])) return false;
  return true;
}

// Fixed notation with `decimals` digits after the point: the exact binary
// value rounded as printf's "%.*f" would.
inline std::string writeFixed(float value, int decimals) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

}  // namespace corvx::numbers
