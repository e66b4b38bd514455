// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sizing.h"

#include <cmath>

#include "Design.h"
#include "Failures.h"
#include "Formulas.h"
#include "NumberText.h"
#include "Texts.h"

namespace calc {

namespace {

// Newton's method stops long before this; the bound only guards against a value it cannot
// settle.
constexpr int kMaxNewtonSteps = 200;

// The largest diameter after DIN 2091, in mm: the window caps beyond it.
constexpr double kMaxDiameter = 25;
// Steps taken beyond the first multiple before the sizing gives up: a length rounded to 4
// digits lifts the torque by at most 0.05 %, which a step of a ten-thousandth of the diameter
// makes up for many times over; a torque rounded to whole N*mm can need more for tiny bars.
constexpr int kMaxStepsUp = 10000;

// The smallest diameter shown: rounded up to 0.001 mm, so that it still keeps the stress
// within the permissible one.
std::optional<double> RoundedUpToMicrons(Extended diameter) {
    const auto thousandths = static_cast<double>(diameter * Extended(1000));
    if (!std::isfinite(thousandths)) {
        return std::nullopt;
    }
    return static_cast<double>(Extended(std::ceil(thousandths)) / Extended(1000));
}

// A length as a drawing gives it: 4 significant digits, which keeps the torque within 0.05 %.
std::optional<double> DrawingLength(Extended length) {
    return RoundDesign(length, Rounding::Significant, 4);
}

// The unrounded stress that the Calculate command stores for the bar of these texts, by the
// command's own chain: the torque stored, rounded to whole N*mm, the stress stored. None where
// the chain fails, as the command then does.
std::optional<double> StoredStress(std::u16string_view diameterText, std::u16string_view lengthText,
                                   double angle, double modulus, char16_t separator) {
    try {
        const double diameter = Store(ReadNumber(diameterText, separator));
        const double length = Store(ReadNumber(lengthText, separator));
        const double torque = Store(ComputeTorque(diameter, length, angle, modulus));
        const auto rounded = static_cast<double>(RoundHalfEven(torque));
        return Store(ComputeShearStress(rounded, diameter));
    } catch (const Failure&) {
        return std::nullopt;
    }
}

void Replace(std::u16string& text, std::u16string_view placeholder, std::u16string_view value) {
    const std::size_t at = text.find(placeholder);
    if (at != std::u16string::npos) {
        text.replace(at, placeholder.size(), value);
    }
}

}  // namespace

Extended CubeRoot(Extended x) {
    if (!(x > 0)) {
        return 0;
    }
    // 1. A start above the root: the power of two y with y^3 >= x > (y/2)^3, found on the
    //    extended value itself (a double would overflow or vanish for the far ends of the
    //    range). Powers of two and their cubes are exact; a cube beyond the range is infinite
    //    and so above x.
    Extended y = 1;
    Extended cube = 1;
    while (cube < x) {
        y = y * Extended(2);
        cube = cube * Extended(8);
    }
    while (cube / Extended(8) >= x) {
        y = y / Extended(2);
        cube = cube / Extended(8);
    }
    // 2. From above, Newton's steps y := (2 y + x / y^2) / 3 fall towards the root until the
    //    rounding stops them.
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        Extended square = y * y;
        Extended next = x / square;
        next = next + y;
        next = next + y;
        next = next / Extended(3);
        if (!(next < y)) {
            break;
        }
        y = next;
    }
    return y;
}

Extended MinimumDiameter(double torque, Extended stress) {
    // 1. 16 M, with M in N*mm.
    Extended s = Extended(torque) * Extended(1000);
    s = s * Extended(16);
    // 2. pi tau.
    const Extended w = kPi * stress;
    // 3. d^3 = 16 M / (pi tau), and its cube root.
    return CubeRoot(s / w);
}

Extended LengthFor(Extended diameter, double twistAngle, double shearModulus, double torque) {
    // 1. G d^4 angle pi, as the torque formula forms it.
    const Extended p = TorqueNumerator(diameter, shearModulus, twistAngle);
    // 2. M 57.3 32, with M in N*mm.
    Extended q = Extended(torque) * Extended(1000);
    q = q * kDegreesPerRadian;
    q = q * Extended(32);
    // 3. The quotient.
    return p / q;
}

double DiameterOnStep(Extended diameter, Extended step, int skip) {
    // 1. The steps it takes, rounded up; a count that its rounding put one short is raised.
    double count = std::ceil(static_cast<double>(diameter / step));
    if (Extended(count) * step < diameter) {
        count += 1;
    }
    // 2. The further steps, and the multiple.
    count += skip;
    return static_cast<double>(Extended(count) * step);
}

SizingSteps SizeForLoad(const LoadTexts& load, Extended step, std::u16string_view languageCode,
                        char16_t separator, const CalculateBar& calculate, Extended utilisation) {
    SizingSteps result;
    const auto say = [&](lang::SizingTextId id) {
        return std::u16string(lang::SizingText(id, languageCode));
    };
    // 1. The four inputs, read and stored as the command reads its fields; the first that does
    //    not read ends the sizing with the failure's text.
    const std::array<const std::u16string*, 4> texts{&load.torque, &load.angle, &load.modulus,
                                                     &load.permissible};
    for (const std::u16string* text : texts) {
        const std::optional<std::u16string> failure = ScansAsNumber(*text, separator)
                                                          ? ReadStoreFailure(*text, separator)
                                                          : EConvertError(*text).Message();
        if (failure) {
            result.stopped = ShownFailureText(*failure);
            return result;
        }
    }
    const double torque = Store(ReadNumber(load.torque, separator));
    const double angle = Store(ReadNumber(load.angle, separator));
    const double modulus = Store(ReadNumber(load.modulus, separator));
    // The permissible stress at extended precision, as the stress check reads it; the command
    // also stores it and prompts where the stored value is 0.
    const Extended permissible = ReadNumber(load.permissible, separator);
    // 2. A bar is sized for a load, a twist and a material: each above 0.
    const std::array<std::pair<bool, lang::SizingTextId>, 4> positive{{
        {torque > 0, lang::SizingTextId::TorqueNotPositive},
        {angle > 0, lang::SizingTextId::AngleNotPositive},
        {modulus > 0, lang::SizingTextId::ModulusNotPositive},
        {permissible > 0 && Store(permissible) > 0, lang::SizingTextId::PermissibleNotPositive},
    }};
    for (const auto& [above, id] : positive) {
        if (!above) {
            result.stopped = say(id);
            return result;
        }
    }
    // 3. The stress the bar must stay below, formed as the stress check forms its band edge.
    const Extended target = permissible * utilisation;
    // 4. The smallest diameter and the length that gives the torque with it as it is shown.
    const Extended minimum = MinimumDiameter(torque, target);
    result.values[0] = RoundedUpToMicrons(minimum);
    if (result.values[0]) {
        result.values[1] = DrawingLength(LengthFor(*result.values[0], angle, modulus, torque));
    }
    if (!(minimum <= Extended(kMaxDiameter))) {
        result.stopped = std::u16string(lang::Text(lang::TextId::NoticeDiameterMax, languageCode));
        return result;
    }
    // 5. The diameter on its step, its length, and the bar calculated; where the rounded length
    //    or torque lifts its stress to the target, the next step.
    for (int up = 0;; ++up) {
        const double diameter = DiameterOnStep(minimum, step, up);
        if (!(diameter <= kMaxDiameter) || up > kMaxStepsUp) {
            std::u16string message = say(up == 0 ? lang::SizingTextId::StepBeyondMax
                                                 : lang::SizingTextId::NoneWithinTarget);
            if (up == 0) {
                Replace(message, u"%1", WriteNumber(step, separator));
                Replace(message, u"%2", WriteNumber(result.values[0].value_or(0), separator));
                Replace(message, u"%3", WriteNumber(diameter, separator));
            } else {
                Replace(message, u"%1", WriteNumber(Store(utilisation * Extended(100)), separator));
            }
            result.stopped = std::move(message);
            return result;
        }
        const std::optional<double> length =
            DrawingLength(LengthFor(diameter, angle, modulus, torque));
        if (!length) {
            result.stopped = ShownFailureText(EOverflow().Message());
            return result;
        }
        const std::u16string diameterText = WriteNumber(diameter, separator);
        const std::u16string lengthText = WriteNumber(*length, separator);
        const std::optional<double> stress =
            StoredStress(diameterText, lengthText, angle, modulus, separator);
        if (stress && !(target > Abs(Extended(*stress)))) {
            continue;
        }
        // A bar within the target, or one whose calculation ends in a failure, which its own
        // outcome shows: the one bar calculated in full.
        calculate(diameterText, lengthText);
        result.values[2] = diameter;
        result.values[3] = length;
        result.stepsUp = up;
        return result;
    }
}

std::u16string_view SizingLabel(const SizingRow& row, std::u16string_view languageCode) {
    return languageCode == lang::kGerman ? row.german : row.english;
}

std::array<std::u16string, kSizingValues.size()> SizingTexts(const SizingSteps& steps,
                                                             char16_t separator) {
    std::array<std::u16string, kSizingValues.size()> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (steps.values[i]) {
            texts[i] = WriteNumber(*steps.values[i], separator);
        }
    }
    return texts;
}

}  // namespace calc
