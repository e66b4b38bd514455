// SPDX-License-Identifier: GPL-3.0-or-later
#include "Size.h"

#include <QStringDecoder>
#include <algorithm>

#include "DesignFormats.h"
#include "Formats.h"
#include "Marks.h"
#include "NumberText.h"

namespace cli {

namespace {

// The fields of a line of loads, by their CSV column names.
constexpr std::size_t kSizeFields = 4;
constexpr std::array<const char*, kSizeFields> kSizeFieldNames{"required_torque", "angle",
                                                               "modulus", "permissible"};

void AppendUtf8(std::string& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::u16string Own(const QString& text) {
    return std::u16string(ToView(text));
}

}  // namespace

SizeOutcome Size(const SizeInputs& inputs, const QString& languageCode, QChar separator) {
    SizeOutcome result;
    const calc::LoadTexts load{Own(inputs.torque), Own(inputs.angle), Own(inputs.modulus),
                               Own(inputs.permissible)};
    // Each bar the sizing tries is calculated as --calculate calculates it, design values
    // included; the last one tried is the sizing's bar.
    const calc::CalculateBar calculate = [&](std::u16string_view diameter,
                                             std::u16string_view length) {
        Inputs barInputs;
        barInputs.texts[calc::Control::Edit1] = FromView(diameter);
        barInputs.texts[calc::Control::Edit2] = FromView(length);
        barInputs.texts[calc::Control::Edit3] = inputs.angle;
        barInputs.texts[calc::Control::Edit5] = inputs.modulus;
        barInputs.texts[calc::Control::Edit6] = inputs.permissible;
        barInputs.design = true;
        barInputs.density = inputs.density;
        result.bar = Evaluate(barInputs, languageCode, separator);
        result.barInputs = std::move(barInputs);
    };
    const calc::SizingSteps steps =
        calc::SizeForLoad(load, inputs.step, ToView(languageCode), separator.unicode(), calculate,
                          inputs.utilisation);
    if (steps.stopped) {
        // Only the reason: no bar, even where one was tried before the sizing stopped.
        result.bar = Outcome{};
        result.barInputs = Inputs{};
        result.bar.messages << FromView(*steps.stopped);
    }
    result.values = steps.values;
    result.stepsUp = steps.stepsUp;
    const auto texts = calc::SizingTexts(steps, separator.unicode());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        result.texts[i] = FromView(texts[i]);
    }
    return result;
}

void AppendSizeJson(std::string& out, const SizeOutcome& outcome, long long line) {
    out += '{';
    if (line > 0) {
        out += "\"line\": ";
        out += std::to_string(line);
        out += ", ";
    }
    for (std::size_t i = 0; i < calc::kSizingValues.size(); ++i) {
        out += '"';
        out += calc::kSizingValues[i].name;
        out += "\": ";
        AppendJsonNumber(out, outcome.texts[i]);
        out += ", ";
    }
    // The bar's own object, without its opening brace.
    std::string bar;
    AppendJson(bar, outcome.bar, 0, true);
    out.append(bar, 1);
}

void AppendSizeCsv(std::string& out, const SizeOutcome& outcome, char delimiter) {
    for (const QString& text : outcome.texts) {
        out += delimiter;
        AppendCsvField(out, text, delimiter);
    }
    AppendCsvResult(out, outcome.bar, delimiter, true);
}

void AppendSizeCsvHeader(std::string& out, char delimiter) {
    out += "line";
    for (const char* name : kSizeFieldNames) {
        out += delimiter;
        out += name;
    }
    for (const calc::SizingRow& row : calc::kSizingValues) {
        out += delimiter;
        out += row.name;
    }
    AppendCsvResultHeader(out, delimiter, true);
}

bool SizeVerdictReaches(const SizeOutcome& outcome, FailOn level) {
    return VerdictReaches(outcome.bar, level);
}

void AppendSizeText(std::string& out, const SizeOutcome& outcome, const QString& languageCode) {
    const std::u16string_view code = ToView(languageCode);
    qsizetype width = 0;
    for (const calc::SizingRow& row : calc::kSizingValues) {
        width = std::max(width, static_cast<qsizetype>(calc::SizingLabel(row, code).size()));
    }
    for (std::size_t i = 0; i < calc::kSizingValues.size(); ++i) {
        if (outcome.texts[i].isEmpty()) {
            continue;
        }
        const calc::SizingRow& row = calc::kSizingValues[i];
        AppendUtf8(out, (FromView(calc::SizingLabel(row, code)) + u':').leftJustified(width + 2) +
                            outcome.texts[i] + QStringLiteral(" mm\n"));
    }
    AppendText(out, outcome.bar);
    AppendTextDesign(out, outcome.bar, languageCode);
}

namespace {

// The bytes as text, or a null string when they are not UTF-8.
QString Decode(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return decoder.hasError() ? QString() : text;
}

// Tables of loads, line by line, as BatchTable reads tables of bars.
class SizeTable final : public LineHandler {
public:
    SizeTable(BatchSettings settings, calc::Extended step)
        : m_settings(std::move(settings)),
          m_marks(m_settings.separator, m_settings.strictSeparator),
          m_step(step),
          m_headerPending(m_settings.header) {}

    bool Line(std::string_view line, long long number, std::string& out) override {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t;") == std::string_view::npos || line.front() == '#') {
            return true;
        }
        SizeOutcome outcome;
        m_read = false;
        std::array<QString, kSizeFields> fields;
        if (!m_delimitersKnown) {
            m_delimiters =
                m_settings.delimiter != 0 ? Delimiters(m_settings.delimiter) : DelimitersOf(line);
            m_delimitersKnown = true;
        }
        const SplitLine split =
            Split(line.substr(0, std::min(line.size(), kMaxLineBytes)), m_delimiters);
        bool utf8 = true;
        bool empty = true;
        for (std::size_t i = 0; i < std::min(split.count, kSizeFields); ++i) {
            QString text = Decode(split.field[i].bytes);
            utf8 = utf8 && !text.isNull();
            if (split.field[i].doubledQuotes) {
                text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            }
            empty = empty && text.trimmed().isEmpty();
            fields[i] = text;
        }
        if (!split.problem && utf8 && empty && split.count <= kSizeFields) {
            return true;  // a spreadsheet's empty row, quoted
        }
        if (m_delimiter == 0) {
            m_delimiter = m_settings.delimiter != 0 ? m_settings.delimiter : split.separator;
        }
        if ((m_headerPending || m_settings.outputHeader) && !m_headerWritten &&
            m_settings.format == BatchFormat::Csv) {
            AppendSizeCsvHeader(out, m_delimiter);
            out += '\n';
            m_headerWritten = true;
        }
        if (m_headerPending) {
            m_headerPending = false;
            return true;
        }
        QStringList& messages = outcome.bar.messages;
        if (line.size() > kMaxLineBytes) {
            messages << QStringLiteral("the line is longer than %1 bytes").arg(kMaxLineBytes);
        } else if (split.mixed) {
            messages << QStringLiteral("the line mixes tabs and semicolons as field separators");
        } else if (split.problem) {
            messages << QString::fromLatin1(split.problem);
        } else if (!utf8) {
            messages << QStringLiteral("the line is not UTF-8 text");
        } else if (split.count != kSizeFields) {
            messages << QStringLiteral(
                            "expected 4 fields separated by tabs or semicolons, found %1")
                            .arg(split.count < kMaxFields ? QString::number(split.count)
                                                          : QStringLiteral("more"));
        } else {
            ReadAndSize(fields, outcome);
        }
        if (m_settings.format == BatchFormat::Json) {
            AppendSizeJson(out, outcome, number);
        } else {
            out += std::to_string(number);
            for (std::size_t i = 0; i < kSizeFields; ++i) {
                out += m_delimiter;
                AppendCsvField(
                    out, m_read ? WithMark(fields[i], m_readMark, m_marks.Output()) : fields[i],
                    m_delimiter);
            }
            AppendSizeCsv(out, outcome, m_delimiter);
            out += '\n';
        }
        return outcome.bar.verdictReached;
    }

    bool Finish(std::string&) override { return true; }
    bool VerdictFailed() const override { return m_verdictFailed; }

private:
    // Reads the line's numbers with the table's decimal mark and sizes the bar.
    void ReadAndSize(const std::array<QString, kSizeFields>& fields, SizeOutcome& outcome) {
        const std::array<QStringView, kSizeFields> numbers{fields[0], fields[1], fields[2],
                                                           fields[3]};
        const std::optional<MarkFailure> failure =
            m_marks.Read(numbers, QStringLiteral("the table's"));
        m_read = true;
        m_readMark = m_marks.Reading();
        const QChar written = m_marks.Output();
        if (failure) {
            outcome.bar.messages << QStringLiteral("field %1 (%2): ")
                                            .arg(failure->index + 1)
                                            .arg(QString::fromLatin1(
                                                kSizeFieldNames[failure->index])) +
                                        failure->message + u'.';
            return;
        }
        const SizeInputs inputs{fields[0],
                                fields[1],
                                fields[2],
                                fields[3],
                                m_step,
                                m_settings.density,
                                m_settings.utilisation};
        outcome = Size(inputs, m_settings.languageCode, m_readMark);
        WriteWithMark(outcome.bar, m_readMark, written);
        for (QString& text : outcome.texts) {
            text.replace(m_readMark, written);
        }
        m_verdictFailed = m_verdictFailed || SizeVerdictReaches(outcome, m_settings.failOn);
    }

    BatchSettings m_settings;
    DecimalMarks m_marks;
    bool m_read = false;  // the line's numbers were read, with m_readMark
    QChar m_readMark;
    calc::Extended m_step;
    char m_delimiter = 0;
    Delimiters m_delimiters = Delimiters::TabsAndSemicolons;
    bool m_delimitersKnown = false;
    bool m_headerPending = false;
    bool m_headerWritten = false;
    bool m_verdictFailed = false;
};

}  // namespace

BatchResult RunSizeBatch(std::FILE* input, std::FILE* output, const BatchSettings& settings,
                         calc::Extended step) {
    SizeTable table(settings, step);
    return RunLines(input, output, table);
}

}  // namespace cli
