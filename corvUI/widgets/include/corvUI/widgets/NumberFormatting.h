#pragma once

#include <cstdint>
#include <string>

namespace corvx::corvUI {

// The value texts of the knobs and value fields. They never depend on the
// process locale (a host may set one with a decimal comma), always write '.'
// as the point, never write "-0", and write a value that is not a number as
// "nan", "inf" or "-inf".

// At most this many decimals are written, whatever a layout asks for.
inline constexpr std::uint64_t maxFormattedDecimals = 10;

// Fixed notation with the given number of decimals: (1.5, 2) gives "1.50",
// (2.4, 0) gives "2".
std::string formatFixed(double value, std::uint64_t decimals);

// As many decimals as leave `digits` significant digits, none when the whole
// part alone has that many: with 3 digits 5.123 gives "5.12", 1500 gives
// "1500". Values below 1, zero and negative ones included, count as having one
// whole digit: 0.5 gives "0.50", -5 gives "-5.00".
std::string formatSignificant(double value, std::uint64_t digits);

// formatSignificant of the value, or of the value in thousands with "k" after
// it from 1000 on; a text that rounding has made one digit too long is
// formatted again from the rounded value: with 3 digits 999.96 gives "1.00k",
// 99.99 gives "100", 12345 gives "12.3k".
std::string formatWithKiloUnits(double value, std::uint64_t digits);

}  // namespace corvx::corvUI
