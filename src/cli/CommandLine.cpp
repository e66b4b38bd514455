// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "Batch.h"
#include "Evaluate.h"
#include "Formats.h"
#include "Texts.h"

namespace cli {

namespace {

// The toolkit's options that take the next argument as their value, and those that take none.
// The toolkit accepts each with one dash or two.
const QStringList kToolkitValueOptions{QStringLiteral("platform"),
                                       QStringLiteral("platformpluginpath"),
                                       QStringLiteral("platformtheme"),
                                       QStringLiteral("plugin"),
                                       QStringLiteral("qwindowgeometry"),
                                       QStringLiteral("geometry"),
                                       QStringLiteral("qwindowtitle"),
                                       QStringLiteral("title"),
                                       QStringLiteral("qwindowicon"),
                                       QStringLiteral("icon"),
                                       QStringLiteral("session"),
                                       QStringLiteral("display"),
                                       QStringLiteral("name"),
                                       QStringLiteral("visual"),
                                       QStringLiteral("style"),
                                       QStringLiteral("stylesheet")};
const QStringList kToolkitFlags{QStringLiteral("reverse"),    QStringLiteral("widgetcount"),
                                QStringLiteral("nograb"),     QStringLiteral("dograb"),
                                QStringLiteral("sync"),       QStringLiteral("cmap"),
                                QStringLiteral("testability")};
const QStringList kToolkitJoinedOptions{QStringLiteral("style="), QStringLiteral("stylesheet="),
                                        QStringLiteral("qmljsdebugger=")};

// Opens a table for reading in binary mode. Windows' C library takes the name as UTF-16 there,
// so a name outside the ANSI code page opens too; elsewhere names are bytes in the file system's
// encoding.
std::FILE* OpenForReading(const QString& path) {
#if defined(_WIN32)
    return _wfopen(reinterpret_cast<const wchar_t*>(path.utf16()), L"rb");
#else
    return std::fopen(QFile::encodeName(path).constData(), "rb");
#endif
}

QString OptionWord(const QString& argument) {
    if (argument.startsWith(u"--")) {
        return argument.mid(2);
    }
    if (argument.startsWith(u'-')) {
        return argument.mid(1);
    }
    return {};
}

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Messages to the terminal: a failed write has nowhere better to be reported.
    (void)std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// Writes all of `bytes` and flushes them; on failure returns the errno of the failing call
// (EIO where the library set none), otherwise 0.
int WriteAll(std::FILE* stream, std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
        std::fflush(stream) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

// The output to standard output, or a line on standard error that says why it failed.
int Output(std::FILE* out, std::FILE* err, std::string_view bytes, const QString& what, bool closed,
           int status) {
    const int error = WriteAll(out, bytes);
    if (error == 0) {
        return status;
    }
    Print(err, QStringLiteral("razoriredorar: writing %1 failed: %2\n")
                   .arg(what, closed ? QStringLiteral("standard output is closed")
                                     : qt_error_string(error)));
    return kExitUsage;
}

// A usage error: one line that says what is wrong, one that says where to read more.
int UsageError(std::FILE* err, const QString& what) {
    Print(err,
          QStringLiteral("razoriredorar: %1\nTry 'razoriredorar --help' for more information.\n")
              .arg(what));
    return kExitUsage;
}

// An argument or a path echoed in a message, with what could steer the terminal escaped.
QString Quoted(const QString& text) {
    return u'"' + EscapeControls(text) + u'"';
}

const QString kDescription = QStringLiteral(
    "Torque and shear stress of a cylindrical torsion bar spring after DIN 2091.\n"
    "Without options the window opens. --calculate computes one bar and prints what the\n"
    "window would show; --batch computes one bar per line of a table: length, diameter,\n"
    "angle, modulus, permissible stress and an optional \"off\" for a switched-off check,\n"
    "separated by tabs or semicolons, fields quoted as spreadsheets quote them.\n"
    "Exit status: 0 every calculation reached a verdict, 1 one ended in a prompt or a\n"
    "failure, 2 the command line was wrong, or reading the input or writing the output\n"
    "failed.");

struct Options {
    QCommandLineOption calculate{QStringLiteral("calculate"),
                                 QStringLiteral("Compute one bar and print the results.")};
    QCommandLineOption batch{QStringLiteral("batch"),
                             QStringLiteral("Compute one bar per line of <file> (- for standard "
                                            "input)."),
                             QStringLiteral("file")};
    QCommandLineOption length{QStringLiteral("length"),
                              QStringLiteral("Straight length of the bar in mm."),
                              QStringLiteral("text")};
    QCommandLineOption diameter{QStringLiteral("diameter"),
                                QStringLiteral("Bar diameter in mm (capped at 25)."),
                                QStringLiteral("text")};
    QCommandLineOption angle{QStringLiteral("angle"), QStringLiteral("Twist angle in degrees."),
                             QStringLiteral("text")};
    QCommandLineOption modulus{QStringLiteral("modulus"),
                               QStringLiteral("Shear modulus in N/mm^2 (default 78500)."),
                               QStringLiteral("text")};
    QCommandLineOption permissible{
        QStringLiteral("permissible"),
        QStringLiteral("Permissible shear stress in N/mm^2 (default 700)."),
        QStringLiteral("text")};
    QCommandLineOption noCheck{QStringLiteral("no-check"),
                               QStringLiteral("Switch the stress check off.")};
    QCommandLineOption language{QStringLiteral("language"),
                                QStringLiteral("Language of verdicts and messages: de (default), "
                                               "eng or usa."),
                                QStringLiteral("code")};
    QCommandLineOption separator{
        QStringLiteral("separator"),
        QStringLiteral("Decimal separator of the numbers: \",\" or \".\" (default: the "
                       "locale's)."),
        QStringLiteral("sep")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("Output: text (default) or json for --calculate; "
                                             "json (default) or csv for --batch."),
                              QStringLiteral("format")};
    QCommandLineOption header{QStringLiteral("header"),
                              QStringLiteral("With --batch: the first line that is not a comment "
                                             "names the columns; csv output starts with a "
                                             "header row of its own.")};
};

// Whether `argument` is one of `names` given as an option, with one dash or two.
bool NamesOption(const QString& argument, const QStringList& names) {
    if (argument.size() < 2 || argument.front() != u'-') {
        return false;
    }
    const QString word = OptionWord(argument).section(u'=', 0, 0);
    return argument.startsWith(u"--") || names.contains(word);
}

// What the parser would read wrongly: an option whose value is missing would take the next
// option as its value, and "-help" would be read as the short options h, e, l and p.
QString MisusedOption(const QStringList& arguments, const QList<QCommandLineOption>& options) {
    QStringList names;
    QStringList valueNames;
    for (const QCommandLineOption& option : options) {
        names << option.names();
        if (!option.valueName().isEmpty()) {
            valueNames << option.names();
        }
    }
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--") {
            break;
        }
        const QString word = OptionWord(argument).section(u'=', 0, 0);
        if (argument.startsWith(u"--")) {
            if (valueNames.contains(word) && !argument.contains(u'=')) {
                if (i + 1 == arguments.size() || NamesOption(arguments[i + 1], names)) {
                    return QStringLiteral("--%1 needs a value").arg(word);
                }
                ++i;
            }
        } else if (argument.startsWith(u'-') && word.size() > 1 && names.contains(word)) {
            return QStringLiteral("unknown option '-%1': did you mean '--%1'?").arg(word);
        }
    }
    return {};
}

// The first option of `options` that `parser` saw, or nullptr.
const QCommandLineOption* FirstSet(const QCommandLineParser& parser,
                                   std::initializer_list<const QCommandLineOption*> options) {
    for (const QCommandLineOption* option : options) {
        if (parser.isSet(*option)) {
            return option;
        }
    }
    return nullptr;
}

QString Dashed(const QCommandLineOption& option) {
    return QStringLiteral("--") + option.names().constLast();
}

QString UnknownOptionError(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty()) {
        // Qt's own wording, for a missing or an unexpected value.
        QString text = parser.errorText();
        if (text.endsWith(u'.')) {
            text.chop(1);
        }
        return text.isEmpty() ? text : text.front().toLower() + text.mid(1);
    }
    const QString& name = unknown.constFirst();
    return QStringLiteral("unknown option '%1%2'").arg(name.size() == 1 ? u"-" : u"--", name);
}

}  // namespace

QStringList WithoutToolkitOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const QString word = i == 0 ? QString() : OptionWord(argument);
        if (kToolkitValueOptions.contains(word)) {
            ++i;
            continue;
        }
        if (kToolkitFlags.contains(word) ||
            std::any_of(kToolkitJoinedOptions.begin(), kToolkitJoinedOptions.end(),
                        [&word](const QString& prefix) { return word.startsWith(prefix); })) {
            continue;
        }
        kept << argument;
    }
    return kept;
}

bool WantsCommandLine(const QStringList& arguments) {
    return WithoutToolkitOptions(arguments).size() > 1;
}

int Run(const QStringList& arguments, QChar localeSeparator, std::FILE* out, std::FILE* err,
        ClosedStreams closed) {
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    parser.addOption(help);
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(version);
    const Options o;
    const QList<QCommandLineOption> options{
        help,      version,       o.calculate, o.batch,  o.length,   o.diameter,  o.angle,
        o.modulus, o.permissible, o.noCheck,   o.header, o.language, o.separator, o.format};
    parser.addOptions({o.calculate, o.batch, o.length, o.diameter, o.angle, o.modulus,
                       o.permissible, o.noCheck, o.header, o.language, o.separator, o.format});

    const QStringList words = WithoutToolkitOptions(arguments);
    if (const QString misused = MisusedOption(words, options); !misused.isEmpty()) {
        return UsageError(err, misused);
    }
    if (!parser.parse(words)) {
        return UsageError(err, UnknownOptionError(parser));
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // The usage line names the program as installed, not the path it was started by.
        const qsizetype end = text.indexOf(u'\n');
        text.replace(0, end,
                     QStringLiteral("Usage: razoriredorar [options]\n"
                                    "       razoriredorar --calculate --length <text> "
                                    "--diameter <text> --angle <text> [options]\n"
                                    "       razoriredorar --batch <file> [options]"));
        return Output(out, err, text.toStdString(), QStringLiteral("the help"), closed.output,
                      kExitOk);
    }
    if (parser.isSet(version)) {
        return Output(
            out, err,
            QStringLiteral("razoriredorar %1\n").arg(QString::fromUtf16(kVersion)).toStdString(),
            QStringLiteral("the version"), closed.output, kExitOk);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(err, QStringLiteral("unexpected argument %1")
                                   .arg(Quoted(parser.positionalArguments().constFirst())));
    }
    // Flags and values alike: a second one is a mistake, or a value would silently win.
    for (const QCommandLineOption* option :
         {&o.calculate, &o.batch, &o.length, &o.diameter, &o.angle, &o.modulus, &o.permissible,
          &o.noCheck, &o.header, &o.language, &o.separator, &o.format}) {
        if (parser.optionNames().count(option->names().constFirst()) > 1) {
            return UsageError(err,
                              QStringLiteral("%1 is given more than once").arg(Dashed(*option)));
        }
    }

    const bool calculate = parser.isSet(o.calculate);
    const bool batch = parser.isSet(o.batch);
    if (calculate && batch) {
        return UsageError(err, QStringLiteral("--calculate and --batch exclude each other"));
    }
    if (!calculate && !batch) {
        const QCommandLineOption* stray =
            FirstSet(parser, {&o.length, &o.diameter, &o.angle, &o.modulus, &o.permissible,
                              &o.noCheck, &o.header, &o.language, &o.separator, &o.format});
        return UsageError(
            err, stray ? QStringLiteral("%1 needs --calculate or --batch").arg(Dashed(*stray))
                       : QStringLiteral("nothing to do: give --calculate or --batch"));
    }

    const QString languageCode =
        parser.isSet(o.language) ? parser.value(o.language) : lang::kGerman;
    if (languageCode != lang::kGerman && languageCode != lang::kEnglish &&
        languageCode != lang::kHidden) {
        return UsageError(
            err,
            QStringLiteral("--language must be de, eng or usa, not %1").arg(Quoted(languageCode)));
    }
    QChar separator = localeSeparator;
    if (parser.isSet(o.separator)) {
        const QString value = parser.value(o.separator);
        if (value != u"," && value != u"." && value != QString(localeSeparator)) {
            const QString locale =
                localeSeparator == u',' || localeSeparator == u'.'
                    ? QString()
                    : QStringLiteral(" or the locale's ") + Quoted(localeSeparator);
            return UsageError(err, QStringLiteral("--separator must be \",\" or \".\"%1, not %2")
                                       .arg(locale, Quoted(value)));
        }
        separator = value.front();
    }
    const QString format = parser.value(o.format);

    if (batch) {
        if (const QCommandLineOption* stray = FirstSet(
                parser,
                {&o.length, &o.diameter, &o.angle, &o.modulus, &o.permissible, &o.noCheck})) {
            return UsageError(err, QStringLiteral("%1 belongs to --calculate; with --batch "
                                                  "every line holds its own values")
                                       .arg(Dashed(*stray)));
        }
        BatchSettings settings{languageCode, separator, BatchFormat::Json, parser.isSet(o.header)};
        if (format == u"csv") {
            settings.format = BatchFormat::Csv;
        } else if (parser.isSet(o.format) && format != u"json") {
            return UsageError(err, QStringLiteral("--format with --batch must be json or csv, "
                                                  "not %1")
                                       .arg(Quoted(format)));
        }
        const QString path = parser.value(o.batch);
        std::FILE* input = stdin;
        if (path == u"-" && closed.input) {
            Print(err, QStringLiteral("razoriredorar: reading \"-\" failed: standard input is "
                                      "closed\n"));
            return kExitUsage;
        }
        if (path != u"-") {
            if (QFileInfo(path).isDir()) {
                Print(err, QStringLiteral("razoriredorar: cannot read %1: it is a folder\n")
                               .arg(Quoted(path)));
                return kExitUsage;
            }
            input = OpenForReading(path);
            if (!input) {
                Print(err, QStringLiteral("razoriredorar: cannot read %1: %2\n")
                               .arg(Quoted(path), qt_error_string(errno)));
                return kExitUsage;
            }
        }
        const BatchResult result = RunBatch(input, out, settings);
        if (input != stdin) {
            (void)std::fclose(input);  // read only: closing cannot lose data
        }
        switch (result.status) {
            case BatchStatus::AllOk:
                return kExitOk;
            case BatchStatus::SomeNotOk:
                return kExitNotOk;
            case BatchStatus::ReadFailed:
                Print(err, QStringLiteral("razoriredorar: reading %1 failed: %2\n")
                               .arg(Quoted(path), qt_error_string(result.error)));
                return kExitUsage;
            case BatchStatus::WriteFailed:
                Print(err, QStringLiteral("razoriredorar: writing the results failed: %1\n")
                               .arg(closed.output ? QStringLiteral("standard output is closed")
                                                  : qt_error_string(result.error)));
                return kExitUsage;
        }
        return kExitUsage;
    }

    if (parser.isSet(o.header)) {
        return UsageError(err, QStringLiteral("--header belongs to --batch"));
    }
    for (const QCommandLineOption* option : {&o.length, &o.diameter, &o.angle}) {
        if (!parser.isSet(*option)) {
            return UsageError(err, QStringLiteral("--calculate needs %1").arg(Dashed(*option)));
        }
    }
    if (parser.isSet(o.noCheck) && parser.isSet(o.permissible)) {
        return UsageError(err, QStringLiteral("--permissible and --no-check exclude each other: "
                                              "a switched-off check uses no permissible stress"));
    }
    if (parser.isSet(o.format) && format != u"text" && format != u"json") {
        return UsageError(err, QStringLiteral("--format with --calculate must be text or json, "
                                              "not %1")
                                   .arg(Quoted(format)));
    }
    Inputs inputs;
    inputs.length = parser.value(o.length);
    inputs.diameter = parser.value(o.diameter);
    inputs.angle = parser.value(o.angle);
    if (parser.isSet(o.modulus)) {
        inputs.modulus = parser.value(o.modulus);
    }
    if (parser.isSet(o.permissible)) {
        inputs.permissible = parser.value(o.permissible);
    }
    inputs.checkOff = parser.isSet(o.noCheck);
    const Outcome outcome = Evaluate(inputs, languageCode, separator);
    std::string text;
    if (format == u"json") {
        AppendJson(text, outcome);
    } else {
        AppendText(text, outcome);
    }
    return Output(out, err, text, QStringLiteral("the results"), closed.output,
                  outcome.ok ? kExitOk : kExitNotOk);
}

}  // namespace cli
