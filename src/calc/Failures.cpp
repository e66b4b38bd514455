// SPDX-License-Identifier: GPL-3.0-or-later
#include "Failures.h"

namespace calc {

Failure::Failure(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

EConvertError::EConvertError(const QString& text)
    : Failure(QStringLiteral("'%1' is not a valid floating point value").arg(text)) {}

EOverflow::EOverflow() : Failure(QStringLiteral("Floating point overflow")) {}

EInvalidOp::EInvalidOp() : Failure(QStringLiteral("Invalid floating point operation")) {}

QString CurrentFailureMessage() {
    try {
        throw;
    } catch (const Failure& failure) {
        return failure.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

QString ShownFailureText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.') {
        return message + u'.';
    }
    return message;
}

}  // namespace calc
