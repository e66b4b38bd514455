// SPDX-License-Identifier: GPL-3.0-or-later
// Every quantity the program reads or shows, once: which control holds it, where the Calculate
// command stores it, its name on the command line, in tables and in JSON, its unit and the text
// a fresh window shows. The main window, the command line, the table reader and writers and the
// tests' window double all iterate these rows, so a new quantity is a new row (plus its texts in
// `lang` and, where the window shows it, its control in the window's layout).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "Calculate.h"

namespace calc {

// The texts the preset choices write into the modulus and permissible-stress fields.
inline constexpr char16_t kModulusSteel[] = u"78500";
inline constexpr char16_t kModulusDin10270[] = u"81500";
inline constexpr char16_t kPermissibleNotPreSet[] = u"700";
inline constexpr char16_t kPermissiblePreSet[] = u"1020";

// The words a table's header names an input's column with, lower case, German and English:
// the name that --csv-header writes first.
inline constexpr std::u16string_view kLengthWords[] = {u"length", u"straight length", u"l\u00e4nge",
                                                       u"laenge"};
inline constexpr std::u16string_view kDiameterWords[] = {u"diameter", u"bar diameter",
                                                         u"durchmesser", u"stabdurchmesser"};
inline constexpr std::u16string_view kAngleWords[] = {u"angle",  u"twist angle",   u"travel angle",
                                                      u"winkel", u"verdrehwinkel", u"drehwinkel"};
inline constexpr std::u16string_view kModulusWords[] = {u"modulus", u"shear modulus", u"modul",
                                                        u"schubmodul", u"gleitmodul"};
inline constexpr std::u16string_view kPermissibleWords[] = {
    u"permissible", u"allowable", u"zul\u00e4ssig", u"zul\u00e4ssige", u"zul"};

// One input: a field of the main window.
struct InputQuantity {
    Control control;
    std::string_view controlName;  // the field's objectName
    std::string_view captionName;  // the objectName of the caption or frame that names it
    double CalcState::*stored;     // where the command stores the value it reads
    std::string_view name;         // option (--name), table column header and JSON member
    std::size_t column;            // 0-based position among a table row's input fields
    std::string_view unit;
    const char16_t* startText;  // the field's text in a fresh window
    std::string_view help;      // what --help says of the option
    bool required;              // --calculate needs it: the window's start text is no value
    std::span<const std::u16string_view> headerWords;  // what a table's header calls its column
};

// The inputs in the order the command reads them (which is `Control` order).
inline constexpr auto kInputs = std::to_array<InputQuantity>({
    {Control::Edit1, "Edit1", "StaticText1", &CalcState::Diameter, "diameter", 1, "mm", u"0",
     "Bar diameter in mm (capped at 25).", true, kDiameterWords},
    {Control::Edit2, "Edit2", "StaticText2", &CalcState::StraightLength, "length", 0, "mm", u"0",
     "Straight length of the bar in mm.", true, kLengthWords},
    {Control::Edit3, "Edit3", "StaticText3", &CalcState::TwistAngle, "angle", 2, "\u00b0", u"0",
     "Twist angle in degrees.", true, kAngleWords},
    {Control::Edit5, "Edit5", "GroupBox5", &CalcState::ShearModulus, "modulus", 3, "N/mm^2",
     kModulusSteel, "Shear modulus in N/mm^2 (default 78500).", false, kModulusWords},
    {Control::Edit6, "Edit6", "GroupBox3", &CalcState::PermissibleShearStress, "permissible", 4,
     "N/mm^2", kPermissibleNotPreSet, "Permissible shear stress in N/mm^2 (default 700).", false,
     kPermissibleWords},
});

// One result: a box of the main window that the command writes.
struct ResultQuantity {
    Control control;
    std::string_view controlName;  // the box's objectName
    std::string_view name;         // table column header and JSON member of the shown text
    std::string_view numberName;   // JSON member of the shown number; empty: none
    std::string_view label;        // the line's label in the text output, padded to one width
};

inline constexpr auto kResults = std::to_array<ResultQuantity>({
    {Control::StaticText4, "StaticText4", "torque", "torque_Nm", "torque:  "},
    {Control::StaticText5, "StaticText5", "stress", "stress_N_mm2", "stress:  "},
    {Control::StaticText10, "StaticText10", "verdict", "", "verdict: "},
});

// How many controls the command reads and writes, and how many of them are inputs. The inputs
// come first in `Control`, in the order the command reads them, then the results.
inline constexpr std::size_t kInputCount = kInputs.size();
inline constexpr std::size_t kControlCount = kInputCount + kResults.size();

constexpr std::size_t IndexOf(Control control) {
    return static_cast<std::size_t>(control);
}

// The input of the table column `column`.
constexpr const InputQuantity& InputInColumn(std::size_t column) {
    for (const InputQuantity& input : kInputs) {
        if (input.column == column) {
            return input;
        }
    }
    return kInputs[0];
}

// A value for every control, indexed by the control itself.
template <class T>
struct PerControl {
    std::array<T, kControlCount> items{};

    constexpr T& operator[](Control control) { return items[IndexOf(control)]; }
    constexpr const T& operator[](Control control) const { return items[IndexOf(control)]; }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }
    bool operator==(const PerControl&) const = default;
};

// A value for every input, indexed by the input's control, in read order.
template <class T>
struct PerInput {
    std::array<T, kInputCount> items{};

    constexpr T& operator[](Control control) { return items[IndexOf(control)]; }
    constexpr const T& operator[](Control control) const { return items[IndexOf(control)]; }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }
    bool operator==(const PerInput&) const = default;
};

// The rows keep the order the other lists rely on: inputs in `Control` order, each column once,
// and every input has the words a header names it with.
constexpr bool RowsInOrder() {
    std::array<bool, kInputCount> columns{};
    for (std::size_t i = 0; i < kInputCount; ++i) {
        if (IndexOf(kInputs[i].control) != i || kInputs[i].column >= kInputCount ||
            columns[kInputs[i].column] || kInputs[i].headerWords.empty()) {
            return false;
        }
        columns[kInputs[i].column] = true;
    }
    for (std::size_t i = 0; i < kResults.size(); ++i) {
        if (IndexOf(kResults[i].control) != kInputCount + i) {
            return false;
        }
    }
    return IndexOf(Control::StaticText10) + 1 == kControlCount;
}
static_assert(RowsInOrder());

}  // namespace calc
