// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal mark of a table's numbers. Digit grouping is never read: a number is read with a
// decimal mark only, and one that grouping could have written is read only where the table's
// mark is known. The output writes every number with one mark.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>

#include "Evaluate.h"

namespace cli {

// What a number text shows of its decimal mark: `mark` is the one of "," and "." it holds, null
// where it holds neither, both, or does not read with its mark; `grouping` where digit grouping
// could have written it (one mark, then exactly three digits, after one to three digits that do
// not start with 0).
//   "25,5" -> ','    "78.500" -> '.', grouping    "0.500" -> '.'    "1.0000" -> '.'
//   "25" -> none     "1.000,5" -> none            "2x.5" -> none
struct ShownMark {
    QChar mark;
    bool grouping = false;
};
ShownMark MarkOf(QStringView text);

// Why a number does not read with a table's mark, and which it is.
struct MarkFailure {
    std::size_t index = 0;  // in the numbers given to DecimalMarks::Read
    QString message;        // without a final period
};

// The decimal mark of one table's numbers (or of one command line's): named by --separator, or
// fixed by the first number that shows it surely.
class DecimalMarks {
public:
    // `separator` is --separator's where `named`, else the locale's.
    DecimalMarks(QChar separator, bool named) : m_separator(separator), m_named(named) {
        if (named) {
            m_known = separator;
        }
    }

    // Checks the numbers of one row, in reading order, against the table's mark, and learns the
    // mark from the first that shows it surely. A number with the other mark fails, and so does
    // one that digit grouping could have written while the mark is not known. `whose` names the
    // numbers in a message: "the table's".
    //   {"1000", "25,5", "78.500"} -> '78.500' has a decimal point where ... a decimal comma
    //   {"1000", "78.500"} with no mark known -> '78.500' may be 78.5 ... or 78500 ...
    std::optional<MarkFailure> Read(std::span<const QStringView> numbers, const QString& whose);

    // The mark the numbers are read with: the table's where known, else the separator.
    QChar Reading() const { return m_known.value_or(m_separator); }

    // The mark every number of the output is written with: fixed at the first call, the table's
    // where known by then, else the separator.
    QChar Output() {
        if (!m_output) {
            m_output = Reading();
        }
        return *m_output;
    }

    bool Named() const { return m_named; }

private:
    QChar m_separator;
    bool m_named;
    std::optional<QChar> m_known;
    std::optional<QChar> m_output;
};

// `text`, a number read with `from`, written with `to`: its mark replaced; other texts as they
// are.
//   ("25,5", ',', '.') -> "25.5"    ("2x,5", ...) -> "2x,5" where it did not read
QString WithMark(const QString& text, QChar from, QChar to);

// The outcome's numbers, written with `from`, written with `to`: the torque (shown and
// computed), the stress and the design values; the verdict and the messages as they are.
void WriteWithMark(Outcome& outcome, QChar from, QChar to);

}  // namespace cli
