// SPDX-License-Identifier: GPL-3.0-or-later
// Sizing a bar from its load: the smallest diameter at which a torque keeps the stress within
// the permissible one, the straight length that gives that torque at a twist angle, and the
// diameter rounded up to a step. The formulas are the torque and stress formulas solved for d
// and l, with the same constants (pi, 57.3) and one rounding per step at extended precision.
// No Qt here.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Extended.h"
#include "Formulas.h"

namespace calc {

// The diameter step when none is named, in mm, as text (read like an input).
inline constexpr char16_t kDiameterStep[] = u"0.5";

// d_min = cbrt(16 M / (pi tau)) in mm, for a torque M in Nm and a stress tau in N/mm^2, both
// above 0: the diameter at which the stress 16 M / (pi d^3) reaches tau.
//   (215.196, 700)   -> 11.6118... (16 * 215196 / (pi * 700) = 1565.69..., cube root)
//   (1099.5574, 700) -> 20.000...
Extended MinimumDiameter(double torque, Extended stress);

// l = G d^4 angle pi / (M 57.3 32) in mm: the straight length at which a bar of diameter d
// gives the torque M (Nm) at the twist angle (degrees), with the modulus G; the torque formula
// solved for l, its numerator formed in the same order.
//   (20, 10, 78500, 215.196355...) -> 1000.000...
Extended LengthFor(Extended diameter, double twistAngle, double shearModulus, double torque);

// The smallest whole multiple of `step` (above 0) that is not below `diameter`, stored; `skip`
// further steps up.
//   (11.61, 0.5, 0) -> 12     (12, 0.5, 0) -> 12     (11.61, 0.5, 1) -> 12.5
//   (20.02, 0.1, 0)  -> 20.1
double DiameterOnStep(Extended diameter, Extended step, int skip);

// The cube root of x (at least 0) at extended precision, by Newton's method from above, over
// the whole extended range.
//   (8) -> 2     (1565.69...) -> 11.6118...     (2^3000) -> 2^1000
Extended CubeRoot(Extended x);

// What the sizing gives besides the calculation of the bar, in the order of its JSON members
// and CSV columns, with its labels and units for the text output.
enum class SizingId { DiameterMin, LengthAtMin, Diameter, Length };
struct SizingRow {
    SizingId id;
    std::string_view name;
    std::u16string_view german;
    std::u16string_view english;
};
inline constexpr std::array<SizingRow, 4> kSizingValues{{
    {SizingId::DiameterMin, "diameter_min_mm", u"Mindestdurchmesser", u"smallest diameter"},
    {SizingId::LengthAtMin, "length_at_min_mm", u"L\u00e4nge dazu", u"length at it"},
    {SizingId::Diameter, "diameter_mm", u"Durchmesser", u"diameter"},
    {SizingId::Length, "length_mm", u"L\u00e4nge", u"length"},
}};

// The label of a row in `languageCode` ("de" German, any other code English).
std::u16string_view SizingLabel(const SizingRow& row, std::u16string_view languageCode);

// A sizing's inputs as typed: the required torque (Nm), the twist angle (degrees), the shear
// modulus and the permissible stress (N/mm^2), each read with exactly the separator given, as
// the window reads its fields.
struct LoadTexts {
    std::u16string torque;
    std::u16string angle;
    std::u16string modulus;
    std::u16string permissible;
};

// What the sizing gives besides the calculation of its bar.
struct SizingSteps {
    // diameter_min_mm, length_at_min_mm, diameter_mm, length_mm; empty where it stopped first.
    std::array<std::optional<double>, kSizingValues.size()> values;
    // Why it stopped without a bar: an input that does not read or is not above 0, the window's
    // notice that the diameter is beyond 25 mm, an overflow. Empty with a bar.
    std::optional<std::u16string> stopped;
    int stepsUp = 0;  // steps beyond the first multiple, to stay below the target stress
};

// Calculates the bar of `diameter` and `length` (texts with the separator) with the load's
// angle, modulus and permissible stress as the Calculate command would, and keeps it as the
// sizing's bar. It is asked only for the bar the sizing gives.
using CalculateBar = std::function<void(std::u16string_view diameter, std::u16string_view length)>;

// The share of the permissible stress a sized bar stays below when none is named: the lower
// edge of the borderline band, so that the stress check calls the sized bar OK.
inline constexpr Extended kDefaultUtilisation = kBorderlineFactor;

// Sizes a bar for a load so that its stress stays below the target T = P * `utilisation` (at
// extended precision, as the stress check forms P * 0.95; at most 1): the smallest diameter
// for T (rounded up to 0.001 mm) and the length for that diameter as shown (4 significant
// digits), then the diameter on its step (`step` in mm, above 0) with its length, calculated by
// `calculate`; where that bar's stress (its length and torque rounded) does not stay below T,
// the next step. A smallest diameter beyond 25 mm stops it with the window's notice in
// `languageCode`; a diameter that only the step puts beyond 25 mm, with a sentence that says so.
// Every message is in `languageCode`.
//   torque "215.196", angle "10", 78500, 700, step 0.5 -> 11.806, 1126, 12, 1001 (its bar ok)
//   torque "100", angle "20", 78500, 700, step 0.5     -> 9.155, ..., 9.5 (ok, 88.3 %)
SizingSteps SizeForLoad(const LoadTexts& load, Extended step, std::u16string_view languageCode,
                        char16_t separator, const CalculateBar& calculate,
                        Extended utilisation = kDefaultUtilisation);

// The sizing's values as texts with the separator, empty where there is none.
std::array<std::u16string, kSizingValues.size()> SizingTexts(const SizingSteps& steps,
                                                             char16_t separator);

}  // namespace calc
