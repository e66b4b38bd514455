// SPDX-License-Identifier: GPL-3.0-or-later
// Tables: one calculation per input line, one result per line out, streamed with bounded memory.
#pragma once

#include <QString>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "Design.h"
#include "Evaluate.h"
#include "Marks.h"
#include "Quantities.h"
#include "Sizing.h"

namespace cli {

enum class BatchFormat { Json, Csv };

struct BatchSettings {
    QString languageCode;
    // The decimal separator: --separator's, or the locale's where the table's numbers show none.
    QChar separator;
    // Numbers are read with exactly `separator`, as the window reads them; otherwise with the
    // table's own decimal mark (see DecimalMarks).
    bool strictSeparator = false;
    BatchFormat format = BatchFormat::Json;
    bool header = false;        // the first table line names the columns and is not calculated
    bool outputHeader = false;  // CSV output starts with a header row even without `header`
    char delimiter = 0;         // the field delimiter named by the user; 0: from the table
    FailOn failOn = FailOn::Nothing;
    bool design = false;                            // the design values follow the results
    calc::Extended density = calc::SteelDensity();  // kg/dm^3, for the mass
    // With --size: the share of the permissible stress a sized bar stays below.
    calc::Extended utilisation = calc::kDefaultUtilisation;
};

// The longest line read; a longer one is reported as an error and skipped up to its end.
inline constexpr size_t kMaxLineBytes = 4096;

// At most one field more than a line may have, so that too many can be told.
inline constexpr size_t kMaxFields = calc::kInputCount + 2;

// Where a line is cut into fields: at tabs and semicolons (a table whose first line has either),
// or at one delimiter only (commas, or the one the user or a "sep=" line names).
enum class Delimiters : char { TabsAndSemicolons = 0, Tab = '\t', Semicolon = ';', Comma = ',' };

// One line cut into fields at its delimiters outside quotes. A field that starts with a quote
// runs to the next lone quote, and "" inside it stands for one quote; `bytes` is then what stands
// between the quotes, still with its doubled quotes. Fields that are empty after the fifth, up to
// the end of the line, do not count: spreadsheets export a row as wide as their widest.
//   1000;"20";10        -> 1000 | 20 | 10, separator ';'
//   "say ""x""";1       -> say ""x"" (quoted, doubled) | 1
//   1000<TAB>20;5       -> mixed
//   1000;20;10;78500;700;;   -> five fields
struct SplitLine {
    struct Field {
        std::string_view bytes;
        bool quoted = false;
        bool doubledQuotes = false;  // holds "" to be read as one quote
    };
    std::array<Field, kMaxFields> field{};
    size_t count = 0;               // how many the line has, up to kMaxFields
    size_t total = 0;               // how many the line has
    char separator = ';';           // the delimiter found: a tab where the line has one
    bool mixed = false;             // tabs and semicolons both separate fields
    const char* problem = nullptr;  // a quoting fault, which ends the splitting
    size_t problemField = 0;        // the 0-based field it is in
};

// Splits `line` at `delimiters`.
SplitLine Split(std::string_view line, Delimiters delimiters = Delimiters::TabsAndSemicolons);

// Whether `line` ends inside a quoted field, so that the field goes on in the next line.
bool EndsInsideQuotes(std::string_view line, Delimiters delimiters);

// The delimiters of a table whose first line is `line`: tabs and semicolons where it has either
// outside quotes, otherwise commas where it has one, otherwise tabs and semicolons.
//   1000;25,5;10 -> tabs and semicolons    1000,"25,5",10 -> commas    1000 -> tabs and semicolons
Delimiters DelimitersOf(std::string_view line);

// What handles a table line by line for RunLines.
class LineHandler {
public:
    virtual ~LineHandler() = default;
    // Handles one input line (without its line end), appends its result to `out` and returns
    // false when the line was not ok.
    virtual bool Line(std::string_view line, long long number, std::string& out) = 0;
    // At the end of the input: answers what is still open.
    virtual bool Finish(std::string& out) = 0;
    // Whether a verdict reached the --fail-on level.
    virtual bool VerdictFailed() const = 0;
};

// One table read line by line. Lines are handled in order: the first table line fixes the
// delimiter of every CSV row, and with a header it is that header.
class BatchTable final : public LineHandler {
public:
    explicit BatchTable(BatchSettings settings);

    // Handles one input line (without its line end; one trailing CR is dropped). Its fields are
    // length, diameter, angle, modulus, permissible and an optional "off", separated by tabs or
    // by semicolons and quoted as spreadsheets quote them. Empty lines, lines of blanks, lines
    // starting with "#" and rows of empty fields give nothing. Appends the result to `out` and
    // returns false when the line was not ok.
    // A quoted field may hold line breaks: a line that ends inside one is kept and continued by
    // the next, and the row is answered when it is complete (under its first line's number).
    bool Line(std::string_view line, long long number, std::string& out) override;

    // Answers a row still waiting for the end of a quoted field, at the end of the input.
    bool Finish(std::string& out) override;

    // The worst verdict reached so far, as a --fail-on level.
    bool VerdictFailed() const override { return m_verdictFailed; }

private:
    struct Row;
    bool Record(std::string_view record, long long number, std::string& out);
    void AppendHeader(std::string& out);
    void AppendRow(std::string& out, const Row& row, long long number);
    // Reads the row's numbers with the table's decimal mark and calculates the bar.
    void ReadAndCalculate(Row& row, bool checkOff);

    BatchSettings m_settings;
    DecimalMarks m_marks;
    QString m_line;        // the line being read, as text
    char m_delimiter = 0;  // the CSV delimiter, once the first table line is read
    Delimiters m_delimiters = Delimiters::TabsAndSemicolons;
    bool m_headerPending = false;
    bool m_headerWritten = false;
    bool m_verdictFailed = false;
    std::string m_pending;  // a row whose quoted field goes on in the next line
    long long m_pendingNumber = 0;
};

// What became of a whole batch; for a failed read or write, `error` is the errno it failed with.
enum class BatchStatus { AllOk, SomeNotOk, VerdictFailed, ReadFailed, WriteFailed };
struct BatchResult {
    BatchStatus status = BatchStatus::AllOk;
    int error = 0;
};

// Reads `input` to its end and writes one result per calculation line to `output`. What has
// been computed is written out before every read, so a program that writes a line and waits
// for its answer gets it; within what one read returns, output goes out in large blocks.
BatchResult RunBatch(std::FILE* input, std::FILE* output, const BatchSettings& settings);

// The same reading and writing for any handler of lines.
BatchResult RunLines(std::FILE* input, std::FILE* output, LineHandler& table);

}  // namespace cli
