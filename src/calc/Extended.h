// SPDX-License-Identifier: GPL-3.0-or-later
// The one place that names the extended type: the x87 80-bit format, 64-bit significand,
// 15-bit exponent. Every product and quotient of the formulas is rounded to it, to nearest,
// ties to even; a value becomes a double only where it is stored.
#pragma once

#include <limits>

namespace calc {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64, "Extended needs a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended needs a 15-bit exponent");
static_assert(std::numeric_limits<Extended>::has_denorm == std::denorm_present);
static_assert(std::numeric_limits<double>::is_iec559);

#if defined(__FAST_MATH__) || defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "fast-math changes roundings; build without it"
#endif

// π rounded to a 64-bit significand.
inline constexpr Extended kPi = 0xc.90fdaa22168c235p-2L;

}  // namespace calc
