// SPDX-License-Identifier: GPL-3.0-or-later
#include "Batch.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>

#include "Evaluate.h"
#include "Formats.h"

namespace cli {

namespace {

constexpr size_t kReadChunk = size_t{64} * 1024;
constexpr size_t kFlushAt = size_t{64} * 1024;

bool Blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The line as text, or a null string when it is not UTF-8.
QString Decode(std::string_view line) {
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    return decoder.hasError() ? QString() : text;
}

Outcome LineError(const QString& message) {
    Outcome outcome;
    outcome.messages << message;
    return outcome;
}

// At most one field more than a line may have, so that too many can be told.
constexpr size_t kMaxFields = 7;

struct Fields {
    std::array<QStringView, kMaxFields> view;
    qsizetype count = 0;  // how many the line has, up to kMaxFields
};

Fields Split(QStringView text, QChar separator) {
    Fields fields;
    qsizetype start = 0;
    while (fields.count < static_cast<qsizetype>(kMaxFields)) {
        const qsizetype end = text.indexOf(separator, start);
        fields.view[static_cast<size_t>(fields.count++)] =
            text.mid(start, end < 0 ? text.size() - start : end - start);
        if (end < 0) {
            break;
        }
        start = end + 1;
    }
    return fields;
}

void AppendResult(std::string& out, const Fields& fields, char fieldSeparator,
                  const Outcome& outcome, long long number, BatchFormat format) {
    if (format == BatchFormat::Json) {
        return AppendJson(out, outcome, number);
    }
    // Always six input columns, so the results stand in the same columns on every row.
    for (qsizetype i = 0; i < 6; ++i) {
        if (i > 0) {
            out += fieldSeparator;
        }
        if (i < fields.count) {
            AppendCsvField(out, fields.view[static_cast<size_t>(i)], fieldSeparator);
        }
    }
    AppendCsvResult(out, outcome, fieldSeparator);
    out += '\n';
}

}  // namespace

bool BatchLine(std::string_view line, long long number, const BatchSettings& settings,
               std::string& out) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (Blank(line) || line.front() == '#') {
        return true;
    }
    const char fieldSeparator = line.find('\t') != std::string_view::npos ? '\t' : ';';
    if (line.size() > kMaxLineBytes) {
        AppendResult(
            out, {}, fieldSeparator,
            LineError(QStringLiteral("the line is longer than %1 bytes").arg(kMaxLineBytes)),
            number, settings.format);
        return false;
    }
    const QString text = Decode(line);
    if (text.isNull()) {
        AppendResult(out, {}, fieldSeparator,
                     LineError(QStringLiteral("the line is not UTF-8 text")), number,
                     settings.format);
        return false;
    }
    const Fields fields = Split(text, QChar::fromLatin1(fieldSeparator));
    const auto field = [&fields](size_t i) { return fields.view[i]; };
    Outcome outcome;
    if (fields.count < 5 || fields.count > 6) {
        outcome = LineError(
            QStringLiteral("expected 5 or 6 fields separated by tabs or semicolons, found %1")
                .arg(fields.count < static_cast<qsizetype>(kMaxFields)
                         ? QString::number(fields.count)
                         : QStringLiteral("more")));
    } else if (fields.count == 6 && !field(5).isEmpty() && field(5) != u"off") {
        outcome = LineError(
            QStringLiteral("the sixth field is \"%1\"; it may only be \"off\"").arg(field(5)));
    } else {
        // The fields stay in `text` while the calculation runs: no copies needed.
        const auto raw = [&field](size_t i) {
            return QString::fromRawData(field(i).data(), field(i).size());
        };
        Inputs inputs;
        inputs.length = raw(0);
        inputs.diameter = raw(1);
        inputs.angle = raw(2);
        inputs.modulus = raw(3);
        inputs.permissible = raw(4);
        inputs.checkOff = fields.count == 6 && field(5) == u"off";
        outcome = Evaluate(inputs, settings.languageCode, settings.separator);
    }
    AppendResult(out, fields, fieldSeparator, outcome, number, settings.format);
    return outcome.ok;
}

BatchStatus RunBatch(QIODevice& input, std::FILE* output, const BatchSettings& settings) {
    // A line keeps at most two bytes beyond the limit: enough for BatchLine to see, after
    // dropping a CR, that it was too long.
    constexpr size_t kKept = kMaxLineBytes + 2;
    std::array<char, kReadChunk> chunk{};
    std::string line;
    line.reserve(kKept);
    bool allOk = true;
    long long number = 0;
    std::string out;
    out.reserve(kFlushAt * 2);

    const auto flush = [&]() {
        const size_t size = out.size();
        const size_t written = std::fwrite(out.data(), 1, size, output);
        out.clear();
        return written == size;
    };
    const auto finishLine = [&]() {
        ++number;
        allOk = BatchLine(line, number, settings, out) && allOk;
        line.clear();
    };

    qint64 got = 0;
    while ((got = input.read(chunk.data(), static_cast<qint64>(chunk.size()))) > 0) {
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
                return BatchStatus::WriteFailed;
            }
        }
    }
    const bool readFailed = got < 0;
    if (!readFailed && !line.empty()) {
        finishLine();
    }
    if (!flush() || std::fflush(output) != 0) {
        return BatchStatus::WriteFailed;
    }
    if (readFailed) {
        return BatchStatus::ReadFailed;
    }
    return allOk ? BatchStatus::AllOk : BatchStatus::SomeNotOk;
}

}  // namespace cli
