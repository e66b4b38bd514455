// SPDX-License-Identifier: GPL-3.0-or-later
// Sizing on the command line: from a torque and a twist angle, the smallest diameter and its
// length, the diameter rounded up to a step with its length, and the calculation of that bar as
// --calculate makes it, design values included.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "Batch.h"
#include "Evaluate.h"
#include "NumberText.h"
#include "Quantities.h"
#include "Sizing.h"

namespace cli {

// The texts of a sizing, as typed, and the settings that are numbers already.
struct SizeInputs {
    QString torque;  // Nm
    QString angle;   // degrees
    QString modulus = QString::fromUtf16(calc::kModulusSteel);
    QString permissible = QString::fromUtf16(calc::kPermissibleNotPreSet);
    calc::Extended step = calc::ReadNumber(calc::kDiameterStep, u'.');
    calc::Extended density = calc::SteelDensity();
    // The share of the permissible stress the sized bar's stress stays below.
    calc::Extended utilisation = calc::kDefaultUtilisation;
};

struct SizeOutcome {
    // diameter_min_mm, length_at_min_mm, diameter_mm, length_mm; empty where sizing stopped
    // before them.
    std::array<std::optional<double>, calc::kSizingValues.size()> values;
    std::array<QString, calc::kSizingValues.size()> texts;  // with the decimal separator
    // The rounded bar as the Calculate command computes it, design values included; without a
    // bar, its messages say why (an input that does not read or is not above 0, or the notice
    // that the diameter is beyond 25 mm) and nothing else is set.
    Outcome bar;
    Inputs barInputs;  // the texts the bar was calculated from
    int stepsUp = 0;  // steps taken beyond the first multiple, to stay below the permissible stress
};

// Sizes a bar. The inputs are read as the Calculate command reads its fields, with `separator`;
// torque, angle, modulus and permissible stress must be above 0. The bar's stress stays below
// `utilisation` times the permissible stress (by default, so that the check calls it OK). The
// length is rounded to 4 significant digits; where that bar's stress does not stay below the
// target, the next diameter step is taken. A diameter beyond 25 mm stops the sizing with the
// window's notice in `languageCode`; messages are in `languageCode`.
//   torque "215.196", angle "10" -> min 11.612 / 1053 mm, 12 mm / 1001... mm, then the bar
SizeOutcome Size(const SizeInputs& inputs, const QString& languageCode, QChar separator);

// The forms of a sizing: the sizing's members, columns or lines before those of the bar. The
// CSV row and header are the columns after a table's own, each preceded by `delimiter`.
void AppendSizeJson(std::string& out, const SizeOutcome& outcome, long long line = 0);
void AppendSizeCsv(std::string& out, const SizeOutcome& outcome, char delimiter);
void AppendSizeCsvHeader(std::string& out, char delimiter);
void AppendSizeText(std::string& out, const SizeOutcome& outcome, const QString& languageCode);

// Tables of loads: torque, angle, modulus and permissible stress per row, read by the reader of
// --batch (TableReader); one sizing per row.
BatchResult RunSizeBatch(std::FILE* input, std::FILE* output, const BatchSettings& settings,
                         calc::Extended step);

// Whether a sizing's bar reached the --fail-on level.
bool SizeVerdictReaches(const SizeOutcome& outcome, FailOn level);

}  // namespace cli
