// SPDX-License-Identifier: GPL-3.0-or-later
// Tables: one calculation per input line, one result per line out, streamed with bounded memory.
#pragma once

#include <QIODevice>
#include <QString>
#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

enum class BatchFormat { Json, Csv };

struct BatchSettings {
    QString languageCode;
    QChar separator;  // the decimal separator of the numbers
    BatchFormat format = BatchFormat::Json;
};

// The longest line read; a longer one is reported as an error and skipped up to its end.
inline constexpr size_t kMaxLineBytes = 4096;

// Handles one input line (without its line end; one trailing CR is dropped). Its fields are
// length, diameter, angle, modulus, permissible and an optional "off", separated by tabs or, in
// a line without tabs, by semicolons. Empty lines, lines of blanks and lines starting with "#"
// give nothing. Appends the result to `out` and returns false when the line was not ok.
bool BatchLine(std::string_view line, long long number, const BatchSettings& settings,
               std::string& out);

// What became of a whole batch.
enum class BatchStatus { AllOk, SomeNotOk, ReadFailed, WriteFailed };

// Reads `input` to its end and writes one result per calculation line to `output`. On
// ReadFailed, input.errorString() says why.
BatchStatus RunBatch(QIODevice& input, std::FILE* output, const BatchSettings& settings);

}  // namespace cli
