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
#include <limits>

#if !defined(RAZ_EXTENDED_SOFTWARE)
#error "RAZ_EXTENDED_SOFTWARE must be defined (0 or 1) by the build"
#endif

#if defined(__FAST_MATH__) || defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "fast-math changes roundings; build without it"
#endif

#if RAZ_EXTENDED_SOFTWARE
#include "SoftExtended.h"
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
inline bool SignBit(Extended x) {
    return std::signbit(x);
}
inline Extended Abs(Extended x) {
    return std::fabs(x);
}

#endif

// pi rounded to a 64-bit significand: 3.14159265358979323851...
inline constexpr Extended kPi = ExtendedFromBits(false, 0x4000, 0xc90fdaa22168c235);

}  // namespace calc
