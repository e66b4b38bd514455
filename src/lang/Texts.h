// SPDX-License-Identifier: GPL-3.0-or-later
// The interface texts in the three languages: the message table that the Calculate command
// uses, and the caption table that the language commands write into the main window.
#pragma once

#include <QString>
#include <span>
#include <vector>

namespace lang {

// The language codes, compared by exact, case-sensitive equality wherever a text is chosen.
inline const QString kGerman = QStringLiteral("de");
inline const QString kEnglish = QStringLiteral("eng");
inline const QString kHidden = QStringLiteral("usa");

enum class TextId {
    MessageTitle,
    PromptLength,
    PromptDiameter,
    NoticeDiameterMax,
    PromptTwistAngle,
    PromptPermissibleStress,
    VerdictCheckOff,
    VerdictBorderline,
    VerdictOutOfRange,
    VerdictOk,
};

// The wording of `id` in the language of `languageCode`, looked up at the moment of use.
// The code is compared with "de", then "eng", then "usa"; any other code gives the empty text.
//   (PromptDiameter, "de")  -> "Bitte Durchmesser angeben!"
//   (MessageTitle, "eng")   -> "Note!"
//   (VerdictOk, "usa")      -> "cool!"
//   (VerdictOk, "DE")       -> ""
QString Text(TextId id, const QString& languageCode);

// One row of the caption table: a control's objectName and its caption at start-up and after
// each language command. Rows stand in the order in which the commands write them.
struct CaptionRow {
    const char* control;
    const char16_t* startUp;
    const char16_t* german;
    const char16_t* english;
    const char16_t* hidden;
};

std::span<const CaptionRow> CaptionTable();

struct CaptionWrite {
    QString control;
    QString text;
};

// What the language command for `languageCode` writes, in order. The German command writes the
// window caption after the five menu captions; the other two write it first. Unknown codes give
// no writes.
//   ("eng") -> {Form1 "Zavorev Avo"}, {Datei1 "File"}, ... , {Button2 "Exit"}
//   ("de")  -> {Datei1 "Datei"}, ..., {ber3 "Über..."}, {Form1 "Razoriredorar"}, ...
std::vector<CaptionWrite> LanguageCommandWrites(const QString& languageCode);

}  // namespace lang
