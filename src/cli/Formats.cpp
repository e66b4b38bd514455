// SPDX-License-Identifier: GPL-3.0-or-later
#include "Formats.h"

#include <algorithm>

namespace cli {

namespace {

void AppendUtf8(std::string& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

void AppendJsonString(std::string& out, QStringView text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Nearly every text is printable ASCII without quotes or backslashes: one copy does it.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x80 && c != u'"' && c != u'\\';
    });
    if (plain) {
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(text.size()) + 2);
        char* p = out.data() + start;
        *p++ = '"';
        for (const QChar c : text) {
            *p++ = static_cast<char>(c.unicode());
        }
        *p = '"';
        return;
    }
    out += '"';
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
            continue;
        }
        out += c;
    }
    out += '"';
}

void AppendJson(std::string& out, const Outcome& outcome, long long line) {
    out += '{';
    if (line > 0) {
        out += "\"line\": ";
        out += std::to_string(line);
        out += ", ";
    }
    out += "\"torque\": ";
    AppendJsonString(out, outcome.torque);
    out += ", \"stress\": ";
    AppendJsonString(out, outcome.stress);
    out += ", \"verdict\": ";
    AppendJsonString(out, outcome.verdict);
    out += ", \"colour\": \"";
    out += ColourName(outcome.colour);
    out += "\", \"messages\": [";
    for (qsizetype i = 0; i < outcome.messages.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        AppendJsonString(out, outcome.messages[i]);
    }
    out += "], \"ok\": ";
    out += outcome.ok ? "true" : "false";
    out += "}\n";
}

void AppendCsvField(std::string& out, QStringView text, char separator) {
    // The usual field is ASCII with nothing to quote: copied as it is.
    const bool plain = std::all_of(text.begin(), text.end(), [separator](QChar c) {
        return c.unicode() < 0x80 && c != QChar::fromLatin1(separator) && c != u'"' && c != u'\r' &&
               c != u'\n';
    });
    if (plain) {
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(text.size()));
        std::transform(text.begin(), text.end(), out.begin() + static_cast<ptrdiff_t>(start),
                       [](QChar c) { return static_cast<char>(c.unicode()); });
        return;
    }
    const QByteArray bytes = text.toUtf8();
    const bool quote = bytes.contains(separator) || bytes.contains('"') || bytes.contains('\r') ||
                       bytes.contains('\n');
    if (!quote) {
        out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
        return;
    }
    out += '"';
    for (const char c : bytes) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void AppendCsvResult(std::string& out, const Outcome& outcome, char separator) {
    for (const QString* text : {&outcome.torque, &outcome.stress, &outcome.verdict}) {
        out += separator;
        AppendCsvField(out, *text, separator);
    }
    out += separator;
    out += ColourName(outcome.colour);
    out += separator;
    AppendCsvField(out, outcome.messages.join(QStringLiteral(" | ")), separator);
}

void AppendText(std::string& out, const Outcome& outcome) {
    const auto line = [&out](const char* label, const QString& text) {
        out += label;
        AppendUtf8(out, text);
        out += '\n';
    };
    line("torque:  ", outcome.torque);
    line("stress:  ", outcome.stress);
    line("verdict: ", outcome.verdict);
    line("colour:  ", QString::fromLatin1(ColourName(outcome.colour)));
    for (const QString& message : outcome.messages) {
        line("message: ", message);
    }
}

}  // namespace cli
