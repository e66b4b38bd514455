// SPDX-License-Identifier: GPL-3.0-or-later
// How an outcome is written: a JSON object, a CSV row or labelled lines for people. Everything
// is appended as UTF-8 to a byte buffer, so a long batch formats without a stream per line.
#pragma once

#include <string>

#include "Evaluate.h"

namespace cli {

// {"torque": "215,196 Nm", "stress": "137 N/mm^2", "verdict": "i.O.", "colour": "clGreen",
//  "messages": [], "ok": true} on one line; with `line` > 0, "line": N comes first.
void AppendJson(std::string& out, const Outcome& outcome, long long line = 0);

// A JSON string literal: "a\"b" for a"b; control characters as \u00XX, the rest as UTF-8.
void AppendJsonString(std::string& out, QStringView text);

// One CSV field, quoted after RFC 4180 when it holds the separator, a quote, CR or LF.
//   (`1,5`, ';') -> 1,5    (`a;b`, ';') -> "a;b"    (`say "x"`, ';') -> "say ""x"""
void AppendCsvField(std::string& out, QStringView text, char separator);

// The result columns of a CSV row after the input fields: torque, stress, verdict, colour and
// the messages joined by " | ", each preceded by `separator`.
void AppendCsvResult(std::string& out, const Outcome& outcome, char separator);

// One labelled line each for torque, stress, verdict, colour and every message.
void AppendText(std::string& out, const Outcome& outcome);

}  // namespace cli
