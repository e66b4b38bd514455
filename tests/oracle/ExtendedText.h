// SPDX-License-Identifier: GPL-3.0-or-later
// The exact encoding of an extended value, and texts that show it exactly, for the tests and the
// reference arithmetic: the same with either extended type.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "Extended.h"
#include "SoftExtended.h"

namespace calc {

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

}  // namespace calc
