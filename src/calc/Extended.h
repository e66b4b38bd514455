// SPDX-License-Identifier: GPL-3.0-or-later
// The one place that chooses the extended type: the 80-bit format, 64-bit significand, 15-bit
// exponent. Every product and quotient of the formulas is rounded to it, to nearest, ties to even;
// a value becomes a double only where it is stored. Where the compiler's long double is that
// format (x86), the x87 unit does the arithmetic; elsewhere, or with RAZ_EXTENDED=software,
// SoftExtended does it in integer arithmetic, bit for bit the same.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "SoftExtended.h"

#if !defined(RAZ_EXTENDED_SOFTWARE)
#error "RAZ_EXTENDED_SOFTWARE must be defined (0 or 1) by the build"
#endif

#if defined(__FAST_MATH__) || defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "fast-math changes roundings; build without it"
#endif

static_assert(std::numeric_limits<double>::is_iec559);

namespace calc {

#if RAZ_EXTENDED_SOFTWARE

using Extended = SoftExtended;

constexpr Extended ExtendedFromBits(bool negative, std::uint16_t exponent,
                                    std::uint64_t significand) {
    return SoftExtended::FromBits(negative, exponent, significand);
}
inline bool IsInf(Extended x) {
    return x.IsInf();
}
inline bool IsNaN(Extended x) {
    return x.IsNaN();
}
inline bool SignBit(Extended x) {
    return x.Negative();
}
inline Extended Abs(Extended x) {
    return x.Abs();
}

#else

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64, "Extended needs a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended needs a 15-bit exponent");
static_assert(std::numeric_limits<Extended>::has_denorm == std::denorm_present);

namespace detail {
// The x87 format in memory: significand, then sign and exponent, then padding.
struct X87Layout {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::uint8_t padding[sizeof(Extended) - 10];
};
static_assert(sizeof(X87Layout) == sizeof(Extended));
}  // namespace detail

constexpr Extended ExtendedFromBits(bool negative, std::uint16_t exponent,
                                    std::uint64_t significand) {
    return std::bit_cast<Extended>(
        detail::X87Layout{significand,
                          static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent & 0x7fff)),
                          {}});
}
inline bool IsInf(Extended x) {
    return std::isinf(x);
}
inline bool IsNaN(Extended x) {
    return std::isnan(x);
}
inline bool SignBit(Extended x) {
    return std::signbit(x);
}
inline Extended Abs(Extended x) {
    return std::fabs(x);
}

#endif

// The 80-bit encoding of a value, the same with either type.
struct ExtendedBits {
    bool negative = false;
    std::uint16_t exponent = 0;  // the 15-bit field; 16383 for 1.0
    std::uint64_t significand = 0;
};
inline ExtendedBits BitsOf(Extended x) {
#if RAZ_EXTENDED_SOFTWARE
    return {x.Negative(), x.ExponentField(), x.Significand()};
#else
    detail::X87Layout raw{};
    std::memcpy(&raw, &x, 10);
    return {(raw.signExponent & 0x8000) != 0, static_cast<std::uint16_t>(raw.signExponent & 0x7fff),
            raw.significand};
#endif
}

// Hexadecimal text of the encoding, for messages that must show a value exactly:
// "0x8.000000000000000p-3" is 1, the leading digit holding the significand's top four bits.
inline std::string HexText(Extended x) {
    const ExtendedBits bits = BitsOf(x);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = bits.negative ? "-0x" : "0x";
    if (bits.exponent == 0x7fff) {
        return text + ((bits.significand << 1) == 0 ? "inf" : "nan");
    }
    text += kHex[bits.significand >> 60];
    text += '.';
    for (int shift = 56; shift >= 0; shift -= 4) {
        text += kHex[(bits.significand >> shift) & 0xf];
    }
    const int exponent = (bits.exponent == 0 ? 1 : bits.exponent) - 16383 - 3;
    return text + "p" + (exponent >= 0 ? "+" : "") + std::to_string(exponent);
}

// Scientific text with `count` (1 to 19) significant digits, rounded to nearest with ties to even
// from the exact value, as printf's "%.<count-1>e" writes it: "1.25e+02". For tests and messages.
inline std::string ScientificText(Extended x, int count) {
    const ExtendedBits bits = BitsOf(x);
    const SoftExtended soft =
        SoftExtended::FromBits(bits.negative, bits.exponent, bits.significand);
    if (soft.IsNaN() || soft.IsInf()) {
        return HexText(x);
    }
    std::string text = bits.negative ? "-" : "";
    DecimalDigits decimal;
    if (!soft.IsZero()) {
        decimal = ToDecimal(soft, count);
    }
    std::string digits = std::to_string(decimal.digits);
    digits.insert(0, static_cast<std::size_t>(count) - digits.size(), '0');
    text += digits.substr(0, 1);
    if (count > 1) {
        text += "." + digits.substr(1);
    }
    const int exponent = soft.IsZero() ? 0 : decimal.exponent + count - 1;
    const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    return text + (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
}

// pi rounded to a 64-bit significand: 3.14159265358979323851...
inline constexpr Extended kPi = ExtendedFromBits(false, 0x4000, 0xc90fdaa22168c235);

}  // namespace calc
