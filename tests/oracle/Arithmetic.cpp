// SPDX-License-Identifier: GPL-3.0-or-later
// Extended operations, storing into a double, rounding to a whole number, the constants and
// the two formulas.
#include <cmath>
#include <limits>

#include "ExtendedText.h"
#include "Mp.h"
#include "Oracle.h"

namespace oracle {

namespace mp {

namespace {

// Switches MPFR to the extended format's exponent range for as long as it lives.
class ExtendedRange {
public:
    ExtendedRange() : m_emin(mpfr_get_emin()), m_emax(mpfr_get_emax()) {
        mpfr_set_emin(kExtendedEmin);
        mpfr_set_emax(kExtendedEmax);
    }
    ~ExtendedRange() {
        mpfr_set_emin(m_emin);
        mpfr_set_emax(m_emax);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t m_emin;
    mpfr_exp_t m_emax;
};

}  // namespace

int FitExtended(mpfr_ptr x, int ternary) {
    ExtendedRange range;
    // 1. Overflow to infinity, or underflow below the smallest subnormal.
    ternary = mpfr_check_range(x, ternary, MPFR_RNDN);
    // 2. Round a tiny result to the bits a subnormal holds.
    return mpfr_subnormalize(x, ternary, MPFR_RNDN);
}

// From and to the 80-bit encoding, so that either extended type is handed over exactly.
void SetExtended(mpfr_ptr x, Extended value) {
    mpfr_set_prec(x, kExtendedBits);
    const calc::ExtendedBits bits = calc::BitsOf(value);
    if (bits.exponent == 0x7fff) {
        if ((bits.significand << 1) == 0) {
            mpfr_set_inf(x, bits.negative ? -1 : 1);
        } else {
            mpfr_set_nan(x);
        }
        return;
    }
    mpfr_set_uj(x, bits.significand, MPFR_RNDN);
    // significand x 2^(field - 16383 - 63); a subnormal has the scale of field 1.
    const long field = bits.exponent == 0 ? 1 : bits.exponent;
    mpfr_mul_2si(x, x, field - 16383 - 63, MPFR_RNDN);
    if (bits.negative) {
        mpfr_neg(x, x, MPFR_RNDN);
    }
}

Extended GetExtended(mpfr_srcptr x) {
    // Exact: x is an extended value.
    if (mpfr_nan_p(x)) {
        return calc::ExtendedFromBits(true, 0x7fff, 0xc000000000000000);
    }
    const bool negative = mpfr_signbit(x) != 0;
    if (mpfr_inf_p(x)) {
        return calc::ExtendedFromBits(negative, 0x7fff, 0x8000000000000000);
    }
    if (mpfr_zero_p(x)) {
        return calc::ExtendedFromBits(negative, 0, 0);
    }
    // |x| = 0.1b... x 2^e = significand x 2^(e - 64).
    Number m;
    mpfr_abs(m.get(), x, MPFR_RNDN);
    const long e = static_cast<long>(mpfr_get_exp(x));
    long field = e - 1 + 16383;
    long scale = 64 - e;
    if (field < 1) {
        // A subnormal: the scale of field 1, without the leading bit.
        scale = 16383 + 63 - 1;
        field = 0;
    }
    mpfr_mul_2si(m.get(), m.get(), scale, MPFR_RNDN);
    const auto significand = static_cast<std::uint64_t>(mpfr_get_uj(m.get(), MPFR_RNDN));
    return calc::ExtendedFromBits(negative, static_cast<std::uint16_t>(field), significand);
}

void Multiply(mpfr_ptr x, mpfr_srcptr a, mpfr_srcptr b) {
    FitExtended(x, mpfr_mul(x, a, b, MPFR_RNDN));
}

void Divide(mpfr_ptr x, mpfr_srcptr a, mpfr_srcptr b) {
    FitExtended(x, mpfr_div(x, a, b, MPFR_RNDN));
}

}  // namespace mp

using mp::Number;

namespace {

// A double as an extended number (exact).
void SetDouble(mpfr_ptr x, double value) {
    mpfr_set_prec(x, mp::kExtendedBits);
    mpfr_set_d(x, value, MPFR_RNDN);
}

// The extended value nearest to numerator / denominator: one rounding of the exact quotient.
Extended NearestExtended(unsigned long numerator, unsigned long denominator) {
    Number x;
    mpfr_set_ui(x.get(), numerator, MPFR_RNDN);
    mp::FitExtended(x.get(), mpfr_div_ui(x.get(), x.get(), denominator, MPFR_RNDN));
    return mp::GetExtended(x.get());
}

// The double range: smallest subnormal 2^-1074, everything from 2^1024 on overflows.
constexpr long kDoubleSubnormalExponent = -1074;
constexpr long kDoubleOverflowExponent = 1024;
constexpr mpfr_prec_t kDoubleBits = 53;

}  // namespace

Stored Store(Extended value) {
    Number x;
    mp::SetExtended(x.get(), value);
    Stored result;
    if (mpfr_zero_p(x.get())) {
        result.value = calc::SignBit(value) ? -0.0 : 0.0;
        return result;
    }
    Number rounded(mp::kExtendedBits);
    // |x| = 0.1b... x 2^e; doubles below 2^-1022 are subnormal and step by 2^-1074.
    if (mpfr_get_exp(x.get()) > -1022) {
        // 1. A normal result: 53 significant bits.
        mpfr_set_prec(rounded.get(), kDoubleBits);
        mpfr_set(rounded.get(), x.get(), MPFR_RNDN);
    } else {
        // 2. A subnormal result: whole multiples of 2^-1074, ties to the even multiple.
        Number scaled;
        mpfr_mul_2si(scaled.get(), x.get(), -kDoubleSubnormalExponent, MPFR_RNDN);
        mpfr_roundeven(rounded.get(), scaled.get());
        mpfr_mul_2si(rounded.get(), rounded.get(), kDoubleSubnormalExponent, MPFR_RNDN);
    }
    // 3. From 2^1024 on there is no double.
    if (!mpfr_zero_p(rounded.get()) && mpfr_get_exp(rounded.get()) > kDoubleOverflowExponent) {
        result.overflow = true;
        return result;
    }
    result.value = mpfr_get_d(rounded.get(), MPFR_RNDN);
    if (result.value == 0) {
        result.value = calc::SignBit(value) ? -0.0 : 0.0;
    }
    return result;
}

Rounded RoundHalfEven(double value) {
    Number x;
    SetDouble(x.get(), value);
    Number whole(mp::kExtendedBits);
    mpfr_roundeven(whole.get(), x.get());
    Number lowest;
    mpfr_set_si_2exp(lowest.get(), -1, 63, MPFR_RNDN);  // -2^63
    Number beyond;
    mpfr_set_ui_2exp(beyond.get(), 1, 63, MPFR_RNDN);  // 2^63
    Rounded result;
    if (mpfr_cmp(whole.get(), lowest.get()) < 0 || mpfr_cmp(whole.get(), beyond.get()) >= 0) {
        result.invalid = true;
        return result;
    }
    result.value = mpfr_get_sj(whole.get(), MPFR_RNDN);
    return result;
}

Extended Pi() {
    static const Extended pi = [] {
        Number x;
        mp::FitExtended(x.get(), mpfr_const_pi(x.get(), MPFR_RNDN));
        return mp::GetExtended(x.get());
    }();
    return pi;
}

Extended DegreesPerRadian() {
    static const Extended degrees = NearestExtended(573, 10);
    return degrees;
}

Extended BorderlineFactor() {
    static const Extended factor = NearestExtended(95, 100);
    return factor;
}

Extended Multiply(Extended a, Extended b) {
    Number x, y, r;
    mp::SetExtended(x.get(), a);
    mp::SetExtended(y.get(), b);
    mp::Multiply(r.get(), x.get(), y.get());
    return mp::GetExtended(r.get());
}

Extended Divide(Extended a, Extended b) {
    Number x, y, r;
    mp::SetExtended(x.get(), a);
    mp::SetExtended(y.get(), b);
    mp::Divide(r.get(), x.get(), y.get());
    return mp::GetExtended(r.get());
}

Extended Torque(double diameter, double straightLength, double twistAngle, double shearModulus) {
    Number d, l, angle, g, pi, degrees, p, q, thirtyTwo, result;
    SetDouble(d.get(), diameter);
    SetDouble(l.get(), straightLength);
    SetDouble(angle.get(), twistAngle);
    SetDouble(g.get(), shearModulus);
    mp::SetExtended(pi.get(), Pi());
    mp::SetExtended(degrees.get(), DegreesPerRadian());
    mpfr_set_ui(thirtyTwo.get(), 32, MPFR_RNDN);
    // 1. d^4, one product after the other.
    mp::Multiply(p.get(), d.get(), d.get());
    mp::Multiply(p.get(), p.get(), d.get());
    mp::Multiply(p.get(), p.get(), d.get());
    // 2. x G, x angle, x pi.
    mp::Multiply(p.get(), p.get(), g.get());
    mp::Multiply(p.get(), p.get(), angle.get());
    mp::Multiply(p.get(), p.get(), pi.get());
    // 3. 57.3 x l x 32.
    mp::Multiply(q.get(), degrees.get(), l.get());
    mp::Multiply(q.get(), q.get(), thirtyTwo.get());
    // 4. The quotient.
    mp::Divide(result.get(), p.get(), q.get());
    return mp::GetExtended(result.get());
}

Extended ShearStress(double roundedTorque, double diameter) {
    Number m, d, pi, sixteen, s, w, result;
    SetDouble(m.get(), roundedTorque);
    SetDouble(d.get(), diameter);
    mp::SetExtended(pi.get(), Pi());
    mpfr_set_ui(sixteen.get(), 16, MPFR_RNDN);
    // 1. 16 x M_r.
    mp::Multiply(s.get(), sixteen.get(), m.get());
    // 2. d^3 x pi.
    mp::Multiply(w.get(), d.get(), d.get());
    mp::Multiply(w.get(), w.get(), d.get());
    mp::Multiply(w.get(), w.get(), pi.get());
    // 3. The quotient.
    mp::Divide(result.get(), s.get(), w.get());
    return mp::GetExtended(result.get());
}

}  // namespace oracle
