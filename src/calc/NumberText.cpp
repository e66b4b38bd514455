// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "Failures.h"

namespace calc {

namespace {

// The exponent takes digits while its magnitude is below this.
constexpr int kExponentDigitLimit = 500;
// The largest power of ten applied in one step; 10^4096 still fits the extended range.
constexpr int kLargestPowerStep = 4096;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
int DigitValue(QChar c) {
    return c.unicode() - u'0';
}

// What the scan found: where the digits are, the sign and the exponent.
struct Scanned {
    bool negative = false;
    qsizetype integerBegin = 0;
    qsizetype integerEnd = 0;
    qsizetype fractionBegin = 0;
    qsizetype fractionEnd = 0;
    int exponent = 0;
};

// Stage 1: the syntax. False when the text is not a number.
bool Scan(QStringView text, QChar separator, Scanned& out) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    // 1. Blanks.
    while (i < n && text[i] == u' ') {
        ++i;
    }
    // 2. One optional sign.
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        out.negative = text[i] == u'-';
        ++i;
    }
    // 3. Integer digits.
    out.integerBegin = i;
    while (i < n && IsDigit(text[i])) {
        ++i;
    }
    out.integerEnd = i;
    // 4. The separator and the fraction digits.
    bool hasSeparator = false;
    if (i < n && text[i] == separator) {
        hasSeparator = true;
        ++i;
    }
    out.fractionBegin = i;
    if (hasSeparator) {
        while (i < n && IsDigit(text[i])) {
            ++i;
        }
    }
    out.fractionEnd = i;
    // 5. Integer part and separator together took at least one character.
    if (out.integerEnd == out.integerBegin && !hasSeparator) {
        return false;
    }
    // 6. The exponent; its digits stop once it has reached the limit.
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        int exponent = 0;
        while (i < n && IsDigit(text[i]) && exponent < kExponentDigitLimit) {
            exponent = exponent * 10 + DigitValue(text[i]);
            ++i;
        }
        out.exponent = negativeExponent ? -exponent : exponent;
    }
    // 7. Blanks.
    while (i < n && text[i] == u' ') {
        ++i;
    }
    // 8. The end.
    return i == n;
}

// 10^n for 0 <= n <= kLargestPowerStep: exact up to 10^27, then by squaring.
Extended PowerOfTen(int n) {
    Extended result = 1.0L;
    Extended base = 10.0L;
    while (n > 0) {
        if (n & 1) {
            result *= base;
        }
        n >>= 1;
        if (n > 0) {
            base *= base;
        }
    }
    return result;
}

// Stage 2: the value. False when a step leaves the extended range.
bool Evaluate(QStringView text, const Scanned& s, Extended& out) {
    Extended value = 0.0L;
    auto take = [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            value = value * 10.0L;
            value = value + static_cast<Extended>(DigitValue(text[i]));
        }
    };
    take(s.integerBegin, s.integerEnd);
    take(s.fractionBegin, s.fractionEnd);
    if (std::isinf(value)) {
        return false;
    }
    long long k = static_cast<long long>(s.exponent) - (s.fractionEnd - s.fractionBegin);
    if (value != 0.0L) {
        const bool divide = k < 0;
        long long remaining = divide ? -k : k;
        while (remaining > 0) {
            const int step = static_cast<int>(std::min<long long>(remaining, kLargestPowerStep));
            const Extended power = PowerOfTen(step);
            value = divide ? value / power : value * power;
            if (std::isinf(value)) {
                return false;
            }
            remaining -= step;
        }
    }
    out = s.negative ? -value : value;
    return true;
}

}  // namespace

Extended ReadNumber(QStringView text, QChar decimalSeparator) {
    Scanned scanned;
    Extended value = 0.0L;
    if (!Scan(text, decimalSeparator, scanned) || !Evaluate(text, scanned, value)) {
        throw EConvertError(text.toString());
    }
    return value;
}

QString WriteNumber(Extended value, QChar decimalSeparator) {
    // 1. Zero.
    if (value == 0.0L) {
        return QStringLiteral("0");
    }
    // 2. Digits: 18 significant digits, ties to even, then 15 where a sixteenth digit of 5 or
    //    more rounds up. The value is 0.d1d2... x 10^E.
    const bool negative = std::signbit(value);
    std::array<char, 64> buffer{};
    const Extended magnitude = std::fabs(value);
    // Both conversions give the exact value's digits, correctly rounded, so a value that a
    // double holds exactly (every value the command writes) takes the double one, which is
    // several times faster.
    const auto narrow = static_cast<double>(magnitude);
    const auto [end, ec] = static_cast<Extended>(narrow) == magnitude
                               ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), narrow,
                                               std::chars_format::scientific, 17)
                               : std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                               magnitude, std::chars_format::scientific, 17);
    std::string digits;
    const char* p = buffer.data();
    for (; p != end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits.push_back(*p);
        }
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    exponent += 1;
    const bool roundUp = digits[15] >= '5';
    digits.resize(15);
    if (roundUp) {
        int i = 14;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            exponent += 1;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    const QString digitText =
        QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
    const qsizetype count = digitText.size();
    QString text;
    if (negative) {
        // 5. The sign.
        text += u'-';
    }
    if (exponent >= -3 && exponent <= 15) {
        // 3. Fixed notation.
        if (exponent <= 0) {
            text += u'0';
            text += decimalSeparator;
            text += QString(-exponent, u'0');
            text += digitText;
        } else if (count <= exponent) {
            text += digitText;
            text += QString(exponent - count, u'0');
        } else {
            text += digitText.left(exponent);
            text += decimalSeparator;
            text += digitText.mid(exponent);
        }
    } else {
        // 4. Scientific notation.
        text += digitText[0];
        if (count > 1) {
            text += decimalSeparator;
            text += digitText.mid(1);
        }
        text += u'E';
        text += QString::number(exponent - 1);
    }
    return text;
}

double Store(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) {
        throw EOverflow();
    }
    return stored;
}

std::int64_t RoundHalfEven(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -0x1p63 && rounded < 0x1p63)) {
        throw EInvalidOp();
    }
    return static_cast<std::int64_t>(rounded);
}

}  // namespace calc
