// SPDX-License-Identifier: GPL-3.0-or-later
// Number text: reading with digit-by-digit gathering and one exact scaling, writing from the
// exact decimal expansion of the value.
#include <cmath>
#include <cstdlib>

#include "Mp.h"
#include "Oracle.h"

namespace oracle {

using mp::Integer;
using mp::Number;

namespace {

constexpr bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Exponent digits are taken while the exponent is below this.
constexpr unsigned kExponentCap = 500;
// Digits and powers of ten that the extended format always holds exactly: 10^19 < 2^64 and
// 10^27 = 2^27 x 5^27 with 5^27 < 2^64.
constexpr int kExactDigits = 19;
constexpr long long kExactPower = 27;
constexpr double kLog10Of2 = 0.30102999566398120;
// log2 of the largest extended value's bound and of half the smallest subnormal.
constexpr double kOverflowLog2 = 16384;
constexpr double kHalfSmallestLog2 = -16446;

// The syntax of a number text, without its value.
struct Parts {
    bool negative = false;
    std::string digits;  // integer and fraction digits, in order
    long long fractionDigits = 0;
    long long exponent = 0;
};

bool Parse(std::u16string_view text, char16_t separator, Parts& parts) {
    std::size_t at = 0;
    const std::size_t end = text.size();
    auto skipBlanks = [&] {
        while (at < end && text[at] == u' ') {
            ++at;
        }
    };
    auto takeDigits = [&] {
        std::size_t taken = 0;
        while (at < end && IsDigit(text[at])) {
            parts.digits.push_back(static_cast<char>(text[at]));
            ++at;
            ++taken;
        }
        return taken;
    };
    skipBlanks();
    if (at < end && (text[at] == u'+' || text[at] == u'-')) {
        parts.negative = text[at] == u'-';
        ++at;
    }
    bool mantissa = takeDigits() > 0;
    if (at < end && text[at] == separator) {
        ++at;
        mantissa = true;  // a lone separator is a number too
        parts.fractionDigits = static_cast<long long>(takeDigits());
    }
    if (!mantissa) {
        return false;
    }
    if (at < end && (text[at] == u'E' || text[at] == u'e')) {
        ++at;
        bool negativeExponent = false;
        if (at < end && (text[at] == u'+' || text[at] == u'-')) {
            negativeExponent = text[at] == u'-';
            ++at;
        }
        unsigned magnitude = 0;
        while (at < end && IsDigit(text[at]) && magnitude < kExponentCap) {
            magnitude = magnitude * 10 + static_cast<unsigned>(text[at] - u'0');
            ++at;
        }
        parts.exponent = negativeExponent ? -static_cast<long long>(magnitude) : magnitude;
    }
    skipBlanks();
    return at == end;
}

// log2 of n x 10^k for a positive n, to double precision.
double MagnitudeLog2(mpfr_srcptr n, long long k) {
    Number a(128), b(128);
    mpfr_log2(a.get(), n, MPFR_RNDN);
    mpfr_set_ui(b.get(), 10, MPFR_RNDN);
    mpfr_log2(b.get(), b.get(), MPFR_RNDN);
    mpfr_mul_si(b.get(), b.get(), static_cast<long>(k), MPFR_RNDN);
    mpfr_add(a.get(), a.get(), b.get(), MPFR_RNDN);
    return mpfr_get_d(a.get(), MPFR_RNDN);
}

}  // namespace

Reading ReadNumber(std::u16string_view text, char16_t separator) {
    Reading reading;
    Parts parts;
    if (!Parse(text, separator, parts)) {
        return reading;
    }
    const std::size_t firstSignificant = parts.digits.find_first_not_of('0');
    reading.significantDigits = firstSignificant == std::string::npos
                                    ? 0
                                    : static_cast<int>(parts.digits.size() - firstSignificant);
    reading.powerOfTen = parts.exponent - parts.fractionDigits;

    // 1. One whole number from all digits: value x 10 + digit, each operation rounded.
    Number n;
    mpfr_set_zero(n.get(), 1);
    for (char c : parts.digits) {
        mp::FitExtended(n.get(), mpfr_mul_ui(n.get(), n.get(), 10, MPFR_RNDN));
        if (mpfr_inf_p(n.get())) {
            reading.kind = Reading::Kind::OutOfRange;
            return reading;
        }
        mp::FitExtended(
            n.get(), mpfr_add_ui(n.get(), n.get(), static_cast<unsigned long>(c - '0'), MPFR_RNDN));
        if (mpfr_inf_p(n.get())) {
            reading.kind = Reading::Kind::OutOfRange;
            return reading;
        }
    }
    reading.kind = Reading::Kind::Number;
    if (mpfr_zero_p(n.get())) {
        reading.value = Extended(parts.negative ? -0.0 : 0.0);
        return reading;
    }
    const long long k = reading.powerOfTen;
    reading.settled = reading.significantDigits <= kExactDigits && std::llabs(k) <= kExactPower;
    reading.magnitudeLog2 = MagnitudeLog2(n.get(), k);

    // 2. One scaling by the exact power 10^|k|, rounded once. Far outside the range the result
    //    is known without the power.
    Number result;
    if (reading.magnitudeLog2 > kOverflowLog2 + 1) {
        reading.kind = Reading::Kind::OutOfRange;
        return reading;
    }
    if (reading.magnitudeLog2 < kHalfSmallestLog2 - 1) {
        mpfr_set_zero(result.get(), 1);
    } else {
        const unsigned long power = static_cast<unsigned long>(std::llabs(k));
        // 10^p = 2^p x 5^p needs floor(p log2 5) + 1 bits.
        Number exact(static_cast<mpfr_prec_t>(static_cast<double>(power) * 2.33) + 8);
        if (mpfr_ui_pow_ui(exact.get(), 10, power, MPFR_RNDN) != 0) {
            std::abort();  // the power must be exact
        }
        if (k >= 0) {
            mp::Multiply(result.get(), n.get(), exact.get());
        } else {
            mp::Divide(result.get(), n.get(), exact.get());
        }
        if (mpfr_inf_p(result.get())) {
            reading.kind = Reading::Kind::OutOfRange;
            return reading;
        }
    }
    // 3. The sign.
    if (parts.negative) {
        mpfr_neg(result.get(), result.get(), MPFR_RNDN);
    }
    reading.value = mp::GetExtended(result.get());
    return reading;
}

namespace {

// floor(m x 2^e x 10^t) and whether anything was cut off, for m > 0.
void Scaled(mpz_srcptr m, long e, long t, mpz_ptr floor, bool& inexact) {
    Integer num, den, power;
    mpz_set(num.get(), m);
    mpz_set_ui(den.get(), 1);
    if (e >= 0) {
        mpz_mul_2exp(num.get(), num.get(), static_cast<mp_bitcnt_t>(e));
    } else {
        mpz_mul_2exp(den.get(), den.get(), static_cast<mp_bitcnt_t>(-e));
    }
    mpz_ui_pow_ui(power.get(), 10, static_cast<unsigned long>(std::labs(t)));
    if (t >= 0) {
        mpz_mul(num.get(), num.get(), power.get());
    } else {
        mpz_mul(den.get(), den.get(), power.get());
    }
    Integer rest;
    mpz_fdiv_qr(floor, rest.get(), num.get(), den.get());
    inexact = mpz_sgn(rest.get()) != 0;
}

}  // namespace

std::string WriteNumber(Extended value, char separator) {
    // 1. Zero.
    if (value == 0) {
        return "0";
    }
    // 2. The exact value is m x 2^e; find E with 10^(E-1) <= |value| < 10^E and the first 19
    //    decimal digits, d1...d19 = floor(|value| x 10^(19-E)).
    Number x;
    mp::SetExtended(x.get(), value);
    const bool negative = mpfr_signbit(x.get()) != 0;
    mpfr_abs(x.get(), x.get(), MPFR_RNDN);
    Integer m;
    const long e = static_cast<long>(mpfr_get_z_2exp(m.get(), x.get()));
    // A first guess from the binary exponent; the loop below corrects it.
    long exponent =
        static_cast<long>(std::floor(static_cast<double>(mpfr_get_exp(x.get())) * kLog10Of2)) + 1;
    Integer nineteen, low, high;
    mpz_ui_pow_ui(low.get(), 10, 18);
    mpz_ui_pow_ui(high.get(), 10, 19);
    bool inexact = false;
    for (;;) {
        Scaled(m.get(), e, 19 - exponent, nineteen.get(), inexact);
        if (mpz_cmp(nineteen.get(), high.get()) >= 0) {
            ++exponent;
        } else if (mpz_cmp(nineteen.get(), low.get()) < 0) {
            --exponent;
        } else {
            break;
        }
    }
    // 3. Round to 18 digits, ties to even: the 19th digit and what lies below it decide.
    Integer head;
    const unsigned long nineteenth = mpz_fdiv_q_ui(head.get(), nineteen.get(), 10);
    const bool tie = nineteenth == 5 && !inexact;
    if (nineteenth > 5 || (nineteenth == 5 && !tie) || (tie && mpz_odd_p(head.get()))) {
        mpz_add_ui(head.get(), head.get(), 1);
        if (mpz_cmp(head.get(), low.get()) == 0) {  // 999...9 + 1 = 10^18
            mpz_divexact_ui(head.get(), head.get(), 10);
            ++exponent;
        }
    }
    // 4. Round those 18 digits to 15: a 16th digit of 5 or more rounds up.
    Integer fifteen, limit;
    mpz_fdiv_q_ui(fifteen.get(), head.get(), 1000);
    const unsigned long sixteenth = mpz_fdiv_ui(head.get(), 1000) / 100;
    if (sixteenth >= 5) {
        mpz_add_ui(fifteen.get(), fifteen.get(), 1);
        mpz_ui_pow_ui(limit.get(), 10, 15);
        if (mpz_cmp(fifteen.get(), limit.get()) == 0) {
            mpz_divexact_ui(fifteen.get(), fifteen.get(), 10);
            ++exponent;
        }
    }
    std::string digits(24, '\0');
    mpz_get_str(digits.data(), 10, fifteen.get());
    digits.resize(digits.find('\0'));
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    // 5. Layout.
    std::string text = negative ? "-" : "";
    const long count = static_cast<long>(digits.size());
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            text += '0';
            text += separator;
            text.append(static_cast<std::size_t>(-exponent), '0');
            text += digits;
        } else if (count <= exponent) {
            text += digits;
            text.append(static_cast<std::size_t>(exponent - count), '0');
        } else {
            text += digits.substr(0, static_cast<std::size_t>(exponent));
            text += separator;
            text += digits.substr(static_cast<std::size_t>(exponent));
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += separator;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(exponent - 1);
    }
    return text;
}

}  // namespace oracle
