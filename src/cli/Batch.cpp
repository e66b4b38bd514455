// SPDX-License-Identifier: GPL-3.0-or-later
#include "Batch.h"

#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "Evaluate.h"
#include "Formats.h"
#include "Marks.h"
#include "Quantities.h"

// Reading what is there without waiting for a full buffer needs the descriptor's own read.
#if defined(_WIN32)
#include <io.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace cli {

namespace {

constexpr size_t kReadChunk = size_t{64} * 1024;
constexpr size_t kFlushAt = size_t{64} * 1024;
// The input quantities and the optional "off".
constexpr size_t kInputFields = calc::kInputCount + 1;
constexpr size_t kOffField = calc::kInputCount;

bool Ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The bytes as text, or a null string when they are not UTF-8.
QString Decode(std::string_view bytes) {
    if (Ascii(bytes)) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return decoder.hasError() ? QString() : text;
}

// Up to `size` bytes, as soon as any are there: a pipe or a terminal gives a line as it comes,
// where fread would wait for the whole buffer. Returns the count, 0 at the end, -1 on an error.
long long ReadSome(std::FILE* input, char* buffer, size_t size) {
#if defined(_WIN32)
    return _read(_fileno(input), buffer, static_cast<unsigned>(size));
#elif defined(__unix__) || defined(__APPLE__)
    for (;;) {
        const ssize_t got = read(fileno(input), buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
#else
    const size_t got = std::fread(buffer, 1, size, input);
    return got == 0 && std::ferror(input) ? -1 : static_cast<long long>(got);
#endif
}

// The CSV header: the line number, the input fields in column order, "off", the results.
void AppendHeaderNames(std::string& out, char delimiter, bool design) {
    out += "line";
    for (size_t column = 0; column < calc::kInputCount; ++column) {
        out += delimiter;
        out += calc::InputInColumn(column).name;
    }
    out += delimiter;
    out += "off";
    AppendCsvResultHeader(out, delimiter, design);
}

}  // namespace

namespace {

bool Separates(char c, Delimiters delimiters) {
    return delimiters == Delimiters::TabsAndSemicolons ? c == '\t' || c == ';'
                                                       : c == static_cast<char>(delimiters);
}

// How a row error names the delimiters it expected.
const char* DelimiterWords(Delimiters delimiters) {
    switch (delimiters) {
        case Delimiters::Tab:
            return "tabs";
        case Delimiters::Semicolon:
            return "semicolons";
        case Delimiters::Comma:
            return "commas";
        case Delimiters::TabsAndSemicolons:
            break;
    }
    return "tabs or semicolons";
}

// "field 2 (diameter): " for the 0-based field `index` of a table row.
QString FieldPrefix(size_t index) {
    const std::string_view name =
        index < calc::kInputCount ? calc::InputInColumn(index).name : std::string_view("off");
    return QStringLiteral("field %1 (%2): ")
        .arg(index + 1)
        .arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

}  // namespace

SplitLine Split(std::string_view line, Delimiters delimiters) {
    SplitLine split;
    bool tabs = false;
    bool semicolons = false;
    // Empty fields after the fifth count only when a later field holds something.
    size_t filled = 0;
    size_t pos = 0;
    for (;;) {
        SplitLine::Field field;
        size_t end = 0;
        if (pos < line.size() && line[pos] == '"') {
            field.quoted = true;
            // The closing quote is the first one that is not doubled.
            size_t close = line.find('"', pos + 1);
            while (close != std::string_view::npos && close + 1 < line.size() &&
                   line[close + 1] == '"') {
                field.doubledQuotes = true;
                close = line.find('"', close + 2);
            }
            if (close == std::string_view::npos) {
                split.problem = "a quoted field is not closed";
                field.bytes = line.substr(pos + 1);
                end = line.size();
            } else {
                field.bytes = line.substr(pos + 1, close - pos - 1);
                end = close + 1;
                if (end < line.size() && !Separates(line[end], delimiters)) {
                    split.problem = "a quoted field goes on after its closing quote";
                }
            }
        } else {
            const char* p = line.data() + pos;
            const char* const stop = line.data() + line.size();
            while (p != stop && !Separates(*p, delimiters)) {
                ++p;
            }
            end = static_cast<size_t>(p - line.data());
            field.bytes = line.substr(pos, end - pos);
        }
        if (split.problem) {
            split.problemField = split.total;
        }
        if (split.total < kMaxFields) {
            split.field[split.total] = field;
        }
        ++split.total;
        if (!field.bytes.empty() || field.quoted || split.total <= calc::kInputCount) {
            filled = split.total;
        }
        if (split.problem || end >= line.size()) {
            break;
        }
        (line[end] == '\t' ? tabs : semicolons) = true;
        pos = end + 1;
    }
    if (!split.problem) {
        split.total = filled;
    }
    split.count = std::min(split.total, kMaxFields);
    split.separator = delimiters == Delimiters::TabsAndSemicolons ? (tabs ? '\t' : ';')
                                                                  : static_cast<char>(delimiters);
    split.mixed = delimiters == Delimiters::TabsAndSemicolons && tabs && semicolons;
    return split;
}

bool EndsInsideQuotes(std::string_view line, Delimiters delimiters) {
    bool atFieldStart = true;
    bool inside = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inside) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    ++i;
                } else {
                    inside = false;
                }
            }
            continue;
        }
        if (c == '"' && atFieldStart) {
            inside = true;
        }
        atFieldStart = Separates(c, delimiters);
    }
    return inside;
}

Delimiters DelimitersOf(std::string_view line) {
    // A quote opens a field after any delimiter a table may have.
    bool atFieldStart = true;
    bool inside = false;
    bool comma = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inside) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    ++i;
                } else {
                    inside = false;
                }
            }
            continue;
        }
        if (c == '\t' || c == ';') {
            return Delimiters::TabsAndSemicolons;
        }
        comma = comma || c == ',';
        inside = c == '"' && atFieldStart;
        atFieldStart = c == ',';
    }
    return comma ? Delimiters::Comma : Delimiters::TabsAndSemicolons;
}

// One line's fields as text, and what became of it.
struct BatchTable::Row {
    QString* line = nullptr;  // the whole line when it is ASCII: most fields are views into it
    std::array<QString, kInputFields> owned;  // fields that had to be unquoted or decoded
    std::array<QStringView, kInputFields> field;
    size_t count = 0;
    bool utf8 = true;  // every field read as UTF-8
    Outcome outcome;
    // The mark the numbers were read with and the one they are echoed with; null where the
    // fields were not read as numbers and are echoed as they are.
    QChar readMark;
    QChar writeMark;

    void Read(std::string_view bytes, const SplitLine& split) {
        const bool ascii = Ascii(bytes);
        if (ascii) {
            // One buffer for every line: no allocation per line once it has grown.
            line->resize(static_cast<qsizetype>(bytes.size()));
            std::transform(bytes.begin(), bytes.end(), line->data(), [](char c) {
                return QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
            });
        }
        count = split.count;
        for (size_t i = 0; i < std::min(count, kInputFields); ++i) {
            const SplitLine::Field& f = split.field[i];
            if (ascii && !f.doubledQuotes) {
                field[i] = QStringView(*line).mid(f.bytes.data() - bytes.data(),
                                                  static_cast<qsizetype>(f.bytes.size()));
                continue;
            }
            QString& text = owned[i];
            text = Decode(f.bytes);
            utf8 = utf8 && !text.isNull();
            if (f.doubledQuotes) {
                text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            }
            field[i] = text;
        }
    }

    // A spreadsheet's empty row, quoted: nothing in any field.
    bool Empty() const {
        const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
        if (count > 0 && !field[0].isEmpty() && !blank(field[0].front())) {
            return false;  // the usual line: a number comes first
        }
        return utf8 && count < kMaxFields &&
               std::all_of(field.begin(), field.begin() + std::min(count, kInputFields),
                           [](QStringView text) { return text.trimmed().isEmpty(); });
    }

    // The field as the calculation reads it, without a copy: the row outlives the calculation.
    QString Raw(size_t i) const { return QString::fromRawData(field[i].data(), field[i].size()); }

    void Fail(const QString& message) { outcome.messages << message; }
};

BatchTable::BatchTable(BatchSettings settings)
    : m_settings(std::move(settings)),
      m_marks(m_settings.separator, m_settings.strictSeparator),
      m_headerPending(m_settings.header) {
    if (m_settings.delimiter != 0) {
        m_delimiters = static_cast<Delimiters>(m_settings.delimiter);
        m_delimiter = m_settings.delimiter;
    }
}

bool BatchTable::Line(std::string_view line, long long number, std::string& out) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (number == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        line.remove_prefix(kByteOrderMark.size());
    }
    if (!m_pending.empty()) {
        m_pending += '\n';
        m_pending.append(
            line.substr(0, kMaxLineBytes + 1 - std::min(m_pending.size(), kMaxLineBytes + 1)));
        if (m_pending.size() <= kMaxLineBytes && EndsInsideQuotes(m_pending, m_delimiters)) {
            return true;
        }
        std::string record;
        record.swap(m_pending);
        return Record(record, m_pendingNumber, out);
    }
    // A spreadsheet's first line may name the delimiter; it is no data.
    if (number == 1 && line.size() == 5 && line.substr(0, 4) == "sep=" &&
        (line[4] == '\t' || line[4] == ';' || line[4] == ',')) {
        if (m_settings.delimiter == 0) {
            m_delimiters = static_cast<Delimiters>(line[4]);
            m_delimiter = line[4];
        }
        return true;
    }
    if (m_delimiter == 0 && line.find_first_not_of(" \t;,") != std::string_view::npos &&
        line.front() != '#' && line.size() <= kMaxLineBytes) {
        m_delimiters = DelimitersOf(line);
    }
    if (line.size() <= kMaxLineBytes && line.front() != '#' &&
        EndsInsideQuotes(line, m_delimiters)) {
        m_pending.assign(line);
        m_pendingNumber = number;
        return true;
    }
    return Record(line, number, out);
}

bool BatchTable::Finish(std::string& out) {
    if (m_pending.empty()) {
        return true;
    }
    std::string record;
    record.swap(m_pending);
    return Record(record, m_pendingNumber, out);
}

bool BatchTable::Record(std::string_view line, long long number, std::string& out) {
    // A spreadsheet's empty row is only delimiters, of any number of columns.
    const char* const blanks = m_delimiters == Delimiters::Comma ? " \t," : " \t;";
    if (line.find_first_not_of(blanks) == std::string_view::npos || line.front() == '#') {
        return true;
    }
    Row row;
    row.line = &m_line;
    if (line.size() > kMaxLineBytes) {
        if (m_delimiter == 0) {
            m_delimiter = line.find('\t') != std::string_view::npos ? '\t' : ';';
        }
        if (m_headerPending) {
            m_headerPending = false;
            AppendHeader(out);
            return true;
        }
        row.Fail(QStringLiteral("the line is longer than %1 bytes").arg(kMaxLineBytes));
        AppendRow(out, row, number);
        return false;
    }
    SplitLine split = Split(line, m_delimiters);
    row.Read(line, split);
    if (!split.problem && row.Empty()) {
        return true;
    }
    if (m_delimiter == 0) {
        m_delimiter = split.separator;
    }
    if (m_headerPending) {
        m_headerPending = false;
        AppendHeader(out);
        return true;
    }
    if (split.mixed && !split.problem) {
        // Shown as a line of tabs, where semicolons are content.
        split = Split(line, Delimiters::Tab);
        row = Row();
        row.line = &m_line;
        row.Read(line, split);
        row.Fail(QStringLiteral("the line mixes tabs and semicolons as field separators"));
    } else if (split.problem) {
        row.Fail(FieldPrefix(split.problemField) + QString::fromLatin1(split.problem));
    } else if (!row.utf8) {
        row.Fail(QStringLiteral("the line is not UTF-8 text"));
    } else if (split.total < calc::kInputCount || split.total > kInputFields) {
        row.Fail(QStringLiteral("expected 5 or 6 fields separated by %1, found %2")
                     .arg(QString::fromLatin1(DelimiterWords(m_delimiters)))
                     .arg(split.total));
    } else if (const auto line_break = std::find_if(
                   split.field.begin(), split.field.begin() + static_cast<ptrdiff_t>(row.count),
                   [](const SplitLine::Field& f) {
                       return f.bytes.find('\n') != std::string_view::npos;
                   });
               line_break != split.field.begin() + static_cast<ptrdiff_t>(row.count)) {
        row.Fail(FieldPrefix(static_cast<size_t>(line_break - split.field.begin())) +
                 QStringLiteral("a quoted field holds a line break"));
    } else {
        const QStringView off =
            row.count == kInputFields ? row.field[kOffField].trimmed() : QStringView();
        const bool checkOff = off.compare(u"off", Qt::CaseInsensitive) == 0;
        if (!off.isEmpty() && !checkOff) {
            row.Fail(QStringLiteral("the sixth field is \"%1\"; it may only be \"off\"")
                         .arg(row.field[kOffField]));
        } else {
            ReadAndCalculate(row, checkOff);
        }
    }
    AppendRow(out, row, number);
    return row.outcome.verdictReached;
}

void BatchTable::ReadAndCalculate(Row& row, bool checkOff) {
    // The numbers in column order, as the table's mark is learned from them.
    std::array<QStringView, calc::kInputCount> numbers;
    std::copy_n(row.field.begin(), calc::kInputCount, numbers.begin());
    const std::optional<MarkFailure> failure = m_marks.Read(numbers, QStringLiteral("the table's"));
    row.readMark = m_marks.Reading();
    row.writeMark = m_marks.Output();
    if (failure) {
        row.Fail(FieldPrefix(failure->index) + failure->message + u'.');
        return;
    }
    Inputs inputs;
    for (const calc::InputQuantity& input : calc::kInputs) {
        inputs.texts[input.control] = row.Raw(input.column);
    }
    inputs.checkOff = checkOff;
    inputs.design = m_settings.design;
    inputs.density = m_settings.density;
    row.outcome = Evaluate(inputs, m_settings.languageCode, row.readMark);
    if (row.outcome.failedField) {
        // A field that does not read: the error names its column.
        const size_t column = calc::kInputs[calc::IndexOf(*row.outcome.failedField)].column;
        row.outcome.messages.last().prepend(FieldPrefix(column));
    }
    WriteWithMark(row.outcome, row.readMark, row.writeMark);
    m_verdictFailed = m_verdictFailed || VerdictReaches(row.outcome, m_settings.failOn);
}

void BatchTable::AppendHeader(std::string& out) {
    if (m_settings.format != BatchFormat::Csv || m_headerWritten) {
        return;
    }
    m_headerWritten = true;
    AppendHeaderNames(out, m_delimiter, m_settings.design);
    out += '\n';
}

void BatchTable::AppendRow(std::string& out, const Row& row, long long number) {
    if (m_settings.format == BatchFormat::Json) {
        return AppendJson(out, row.outcome, number, m_settings.design);
    }
    if (m_settings.outputHeader) {
        AppendHeader(out);
    }
    out += std::to_string(number);
    // Always six input columns, so the results stand in the same columns on every row.
    for (size_t i = 0; i < kInputFields; ++i) {
        out += m_delimiter;
        if (i < row.count && i < calc::kInputCount && !row.writeMark.isNull()) {
            AppendCsvField(out, WithMark(row.Raw(i), row.readMark, row.writeMark), m_delimiter);
        } else if (i < row.count) {
            AppendCsvField(out, row.field[i], m_delimiter);
        }
    }
    AppendCsvResult(out, row.outcome, m_delimiter, m_settings.design);
    out += '\n';
}

BatchResult RunBatch(std::FILE* input, std::FILE* output, const BatchSettings& settings) {
    BatchTable table(settings);
    return RunLines(input, output, table);
}

BatchResult RunLines(std::FILE* input, std::FILE* output, LineHandler& table) {
    // A line keeps at most two bytes beyond the limit: enough to see, after dropping a CR,
    // that it was too long.
    constexpr size_t kKept = kMaxLineBytes + 2;
    std::vector<char> chunk(kReadChunk);
    std::string line;
    line.reserve(kKept);
    bool allOk = true;
    long long number = 0;
    std::string out;
    out.reserve(kFlushAt * 2);

    int writeError = 0;
    const auto flush = [&]() {
        if (out.empty()) {
            return true;
        }
        const size_t size = out.size();
        errno = 0;
        const bool written =
            std::fwrite(out.data(), 1, size, output) == size && std::fflush(output) == 0;
        writeError = errno;
        out.clear();
        return written;
    };
    const auto finishLine = [&]() {
        ++number;
        allOk = table.Line(line, number, out) && allOk;
        line.clear();
    };

    long long got = 0;
    for (;;) {
        if (!flush()) {
            return {BatchStatus::WriteFailed, writeError};
        }
        got = ReadSome(input, chunk.data(), chunk.size());
        if (got <= 0) {
            break;
        }
        const char* begin = chunk.data();
        const char* const end = begin + got;
        while (begin < end) {
            const auto* newline = static_cast<const char*>(
                std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
            const char* const stop = newline ? newline : end;
            line.append(begin, std::min(kKept - line.size(), static_cast<size_t>(stop - begin)));
            if (!newline) {
                break;
            }
            finishLine();
            begin = newline + 1;
            if (out.size() >= kFlushAt && !flush()) {
                return {BatchStatus::WriteFailed, writeError};
            }
        }
    }
    const int readError = got < 0 ? errno : 0;
    if (readError == 0 && !line.empty()) {
        finishLine();
    }
    if (readError == 0) {
        allOk = table.Finish(out) && allOk;
    }
    if (!flush()) {
        return {BatchStatus::WriteFailed, writeError};
    }
    if (readError != 0) {
        return {BatchStatus::ReadFailed, readError};
    }
    if (!allOk) {
        return {BatchStatus::SomeNotOk, 0};
    }
    return {table.VerdictFailed() ? BatchStatus::VerdictFailed : BatchStatus::AllOk, 0};
}

}  // namespace cli
