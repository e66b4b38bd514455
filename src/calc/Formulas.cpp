// SPDX-License-Identifier: GPL-3.0-or-later
#include "Formulas.h"

namespace calc {

Extended ComputeTorque(double diameter, double straightLength, double twistAngle,
                       double shearModulus) {
    const Extended d = diameter;
    // 1. d^4, one product at a time.
    Extended p = d * d;
    p = p * d;
    p = p * d;
    // 2. Times G, the angle and pi.
    p = p * shearModulus;
    p = p * twistAngle;
    p = p * kPi;
    // 3. The divisor.
    Extended q = kDegreesPerRadian * straightLength;
    q = q * Extended(32);
    // 4. The quotient.
    return p / q;
}

Extended ComputeShearStress(double roundedTorque, double diameter) {
    // 1. The numerator.
    const Extended s = Extended(16) * roundedTorque;
    // 2. pi * d^3, one product at a time.
    const Extended d = diameter;
    Extended w = d * d;
    w = w * d;
    w = w * kPi;
    // 3. The quotient.
    return s / w;
}

}  // namespace calc
