// SPDX-License-Identifier: GPL-3.0-or-later
// The three failures of the arithmetic. They end the handler they arise in; only the handler
// boundary catches them and shows their message.
#pragma once

#include <QString>
#include <exception>

namespace calc {

class Failure : public std::exception {
public:
    explicit Failure(QString message);
    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is not a number: "'<text>' is not a valid floating point value".
class EConvertError : public Failure {
public:
    explicit EConvertError(const QString& text);
};

// A value beyond the double range was to be stored: "Floating point overflow".
class EOverflow : public Failure {
public:
    EOverflow();
};

// A rounding beyond the signed 64-bit range: "Invalid floating point operation".
class EInvalidOp : public Failure {
public:
    EInvalidOp();
};

// The text a failure is shown with: its message, with a period added when the message's last
// character has a code above that of ".".
//   "Floating point overflow" -> "Floating point overflow."; "x." -> "x."; "x!" -> "x!"; "" -> ""
QString ShownFailureText(const QString& message);

// The message of the exception being handled: a failure's own, a standard exception's what(),
// anything else "Unknown failure". Only inside a catch block.
QString CurrentFailureMessage();

}  // namespace calc
