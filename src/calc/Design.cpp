// SPDX-License-Identifier: GPL-3.0-or-later
#include "Design.h"

#include <cmath>
#include <cstdint>

#include "Formulas.h"
#include "NumberText.h"

namespace calc {

namespace {

// 2^63: a rounding beyond it leaves the signed 64-bit range.
constexpr double kInt64Limit = 0x1p63;
// 10^27, the largest power of ten that the extended format holds exactly.
constexpr int kExactPowerLimit = 27;

// 10^n for n >= 0: exact up to 10^27; beyond, products of 10^27 and a remainder, each rounded.
Extended PowerOfTen(int n) {
    Extended result = 1;
    while (n > kExactPowerLimit) {
        Extended chunk = 1;
        for (int i = 0; i < kExactPowerLimit; ++i) {
            chunk = chunk * Extended(10);
        }
        result = result * chunk;
        n -= kExactPowerLimit;
    }
    Extended rest = 1;
    for (int i = 0; i < n; ++i) {
        rest = rest * Extended(10);
    }
    return result * rest;
}

// value x 10^k, for either sign of k.
Extended Scaled(Extended value, int k) {
    return k >= 0 ? value * PowerOfTen(k) : value / PowerOfTen(-k);
}

// The double nearest to `value`; empty beyond the double range or when not finite.
std::optional<double> Stored(Extended value) {
    const auto stored = static_cast<double>(value);
    if (!std::isfinite(stored)) {
        return std::nullopt;
    }
    return stored;
}

// The decimal exponent e of a finite non-zero double: 10^e <= |x| < 10^(e+1), found from its
// binary exponent and settled by exact comparisons.
int DecimalExponent(double x) {
    int binary = 0;
    (void)std::frexp(x, &binary);
    // log10(2) = 0.30103: an estimate within one of the answer.
    int e = static_cast<int>(std::floor((binary - 1) * 0.30103));
    const Extended magnitude = Abs(Extended(x));
    while (magnitude >= Scaled(1, e + 1)) {
        ++e;
    }
    while (magnitude < Scaled(1, e)) {
        --e;
    }
    return e;
}

// The torque at which the stress reaches the permissible one, in N*mm, unrounded.
Extended TorqueLimitNmm(const DesignBar& bar) {
    // The torque at which tau = 16 M / (pi d^3) reaches P.
    const Extended m = bar.permissible.value_or(Extended(0)) * PiDiameterCubed(bar.diameter);
    return m / Extended(16);
}

}  // namespace

namespace design {

Extended Rate(const DesignBar& bar) {
    // 1. The torque at one degree, in N*mm, by the torque formula's own steps.
    const Extended perDegree = ComputeTorque(bar.diameter, bar.straightLength, 1, bar.shearModulus);
    // 2. In Nm.
    return perDegree / Extended(1000);
}

Extended TorqueLimit(const DesignBar& bar) {
    return TorqueLimitNmm(bar) / Extended(1000);
}

Extended AngleLimit(const DesignBar& bar) {
    // Over the torque per degree: the bar is linear, so the angle scales with the torque.
    const Extended perDegree = ComputeTorque(bar.diameter, bar.straightLength, 1, bar.shearModulus);
    return TorqueLimitNmm(bar) / perDegree;
}

Extended Utilisation(const DesignBar& bar) {
    // The stress's magnitude, which the check compares, over the permissible stress it compares
    // with, in %.
    const Extended u = Abs(Extended(bar.shearStress)) / bar.permissible.value_or(Extended(0));
    return u * Extended(100);
}

Extended Work(const DesignBar& bar) {
    // 1. The torque as the command stores it first, in N*mm, unrounded.
    const Extended torque = static_cast<double>(
        ComputeTorque(bar.diameter, bar.straightLength, bar.twistAngle, bar.shearModulus));
    // 2. Times the angle in radians by the formula sheet's 57.3.
    Extended w = torque * bar.twistAngle;
    w = w / kDegreesPerRadian;
    // 3. Half of it, and N*mm in J.
    return w / Extended(2000);
}

Extended Mass(const DesignBar& bar) {
    // 1. pi * d^2 * l: four times the volume in mm^3.
    const Extended d = bar.diameter;
    Extended v = d * d;
    v = v * kPi;
    v = v * bar.straightLength;
    // 2. Times the density in kg/dm^3, which is 10^-6 kg/mm^3; the quarter with it.
    v = v * bar.density;
    return v / Extended(4000000);
}

}  // namespace design

std::optional<double> RoundDesign(Extended value, Rounding rounding, int digits) {
    // 1. The value is stored, as every value shown is.
    const std::optional<double> stored = Stored(value);
    if (!stored) {
        return std::nullopt;
    }
    if (*stored == 0) {
        return 0.0;
    }
    // 2. The power of ten that puts the last digit kept in the units.
    const int k = rounding == Rounding::Decimals ? digits : digits - 1 - DecimalExponent(*stored);
    // 3. Scaled, stored and rounded to a whole number, ties to even.
    const std::optional<double> scaled = Stored(Scaled(*stored, k));
    if (!scaled || !(std::fabs(*scaled) < kInt64Limit)) {
        return std::nullopt;
    }
    const std::int64_t whole = RoundHalfEven(*scaled);
    // 4. Back to the unit, stored.
    return Stored(Scaled(Extended(whole), -k));
}

DesignValues ComputeDesign(const DesignBar& bar) {
    DesignValues values{};
    for (std::size_t i = 0; i < kDesignValues.size(); ++i) {
        const DesignRow& row = kDesignValues[i];
        if (row.needsPermissible && !bar.permissible) {
            continue;
        }
        values[i] = RoundDesign(row.compute(bar), row.rounding, row.digits);
    }
    return values;
}

Extended SteelDensity() {
    return ReadNumber(kSteelDensity, u'.');
}

std::u16string DesignText(double value, char16_t separator) {
    return WriteNumber(value, separator);
}

std::u16string_view DesignLabel(const DesignRow& row, std::u16string_view languageCode) {
    return languageCode == u"de" ? row.german : row.english;
}

}  // namespace calc
