// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended type against the x87 unit, operation by operation: every operation the
// core performs, on generated operands weighted towards the edges of the format (subnormals, the
// overflow and underflow borders, exact ties at the 64th bit, cancellation, powers of ten, values
// that round to the largest double or beyond it). Every result must have the same 80 bits.
// Runs only where long double is the x87 format; RAZ_EXTENDED_PAIRS sets the pairs per operation.
#include <QTest>
#include <algorithm>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "SoftExtended.h"

using calc::SoftExtended;

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "needs the x87 format");

struct Bits80 {
    bool negative = false;
    std::uint16_t exponent = 0;
    std::uint64_t significand = 0;
};

long double Native(Bits80 b) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &b.significand, 8);
    const auto top = static_cast<std::uint16_t>((b.negative ? 0x8000 : 0) | b.exponent);
    std::memcpy(bytes + 8, &top, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

Bits80 Of(long double x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    Bits80 b;
    std::memcpy(&b.significand, bytes, 8);
    std::uint16_t top = 0;
    std::memcpy(&top, bytes + 8, 2);
    b.negative = (top & 0x8000) != 0;
    b.exponent = top & 0x7fff;
    return b;
}

SoftExtended Soft(Bits80 b) {
    return SoftExtended::FromBits(b.negative, b.exponent, b.significand);
}

Bits80 Of(SoftExtended x) {
    return {x.Negative(), x.ExponentField(), x.Significand()};
}

bool Same(Bits80 a, Bits80 b) {
    return a.negative == b.negative && a.exponent == b.exponent && a.significand == b.significand;
}

// Hex-float text of an 80-bit value, as the C library prints a long double.
QString Hex(Bits80 b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", Native(b));
    return QString::fromLatin1(buffer);
}
QString Hex(double d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", d);
    return QString::fromLatin1(buffer);
}

int PairCount() {
    const QByteArray set = qgetenv("RAZ_EXTENDED_PAIRS");
    return set.isEmpty() ? 100000 : set.toInt();
}

constexpr std::uint64_t kLead = std::uint64_t{1} << 63;
constexpr int kBias = 16383;

class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_engine(seed) {}
    std::uint64_t Bits() { return m_engine(); }
    // Uniform in lo ... hi; the modulo bias is irrelevant here.
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Bits() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Between(0, 99) < percent; }

private:
    std::mt19937_64 m_engine;
};

// A finite value with the given exponent field and random significand bits, canonical: the
// leading bit set exactly for normal numbers.
Bits80 WithField(Rng& r, int field, std::uint64_t significand) {
    field = std::clamp(field, 0, 0x7ffe);
    significand = field == 0 ? significand & ~kLead : significand | kLead;
    return {r.Chance(50), static_cast<std::uint16_t>(field), significand};
}

// Significands with a pattern: few bits, all ones, runs next to the rounding position.
std::uint64_t Significand(Rng& r) {
    switch (r.Between(0, 5)) {
        case 0:
            return kLead;
        case 1:
            return ~std::uint64_t{0};
        case 2:
            return kLead | (std::uint64_t{1} << r.Between(0, 62));
        case 3:
            return ~std::uint64_t{0} << r.Between(0, 63);
        case 4:
            return kLead | (r.Bits() >> r.Between(1, 63));
        default:
            return r.Bits();
    }
}

// The extended values nearest to 10^(2^j), as the reader scales by them.
constexpr Bits80 kPowers[] = {
    {false, 0x4002, 0xa000000000000000}, {false, 0x4005, 0xc800000000000000},
    {false, 0x400c, 0x9c40000000000000}, {false, 0x4019, 0xbebc200000000000},
    {false, 0x4034, 0x8e1bc9bf04000000}, {false, 0x4069, 0x9dc5ada82b70b59e},
    {false, 0x40d3, 0xc2781f49ffcfa6d5}, {false, 0x41a8, 0x93ba47c980e98ce0},
    {false, 0x4351, 0xaa7eebfb9df9de8e}, {false, 0x46a3, 0xe319a0aea60e91c7},
    {false, 0x4d48, 0xc976758681750c17}, {false, 0x5a92, 0x9e8b3b5dc53d5de5},
    {false, 0x7525, 0xc46052028a20979b}};

Bits80 Integer(std::uint64_t n, bool negative = false) {
    if (n == 0) {
        return {negative, 0, 0};
    }
    const int zeros = std::countl_zero(n);
    return {negative, static_cast<std::uint16_t>(kBias + 63 - zeros), n << zeros};
}

// The neighbour `steps` places away on the encoding (finite values; stops at the ends).
Bits80 Nudged(Bits80 b, int steps) {
    long double x = Native(b);
    for (; steps != 0; steps += steps > 0 ? -1 : 1) {
        x = std::nextafter(x, steps > 0 ? HUGE_VALL : -HUGE_VALL);
    }
    return std::isinf(x) ? b : Of(x);
}

// One operand, weighted towards the edges of the format.
Bits80 Operand(Rng& r) {
    const int kind = r.Between(0, 99);
    if (kind < 20) {
        return WithField(r, r.Between(0, 0x7ffe), r.Bits());
    }
    if (kind < 32) {
        return WithField(r, r.Between(0, 70), Significand(r));  // subnormals and just above
    }
    if (kind < 42) {
        return WithField(r, r.Between(0x7ffe - 70, 0x7ffe), Significand(r));  // near the top
    }
    if (kind < 60) {
        return WithField(r, kBias + r.Between(-80, 80), Significand(r));
    }
    if (kind < 70) {
        Bits80 p = r.Chance(50) ? kPowers[r.Between(0, 12)] : Integer(1);
        if (r.Chance(50)) {
            std::uint64_t ten = 1;
            for (int k = r.Between(0, 19); k > 0; --k) {
                ten *= 10;
            }
            p = Integer(ten);
        }
        p.negative = r.Chance(20);
        return Nudged(p, r.Chance(70) ? 0 : r.Between(-2, 2));
    }
    if (kind < 78) {
        static const std::uint64_t small[] = {0, 1, 2, 5, 9, 10, 16, 25, 32, 573, 700, 1000, 78500};
        return Integer(small[r.Between(0, 12)], r.Chance(10));
    }
    if (kind < 88) {
        const auto d = std::bit_cast<double>(r.Bits());
        return std::isnan(d) ? Integer(3) : Of(static_cast<long double>(d));
    }
    if (kind < 92) {
        return {r.Chance(50), 0, 0};
    }
    if (kind < 95) {
        return {r.Chance(50), 0x7fff, kLead};  // infinity
    }
    if (kind < 97) {
        // A quiet NaN, with a random payload.
        return {r.Chance(50), 0x7fff, kLead | (kLead >> 1) | (r.Bits() >> 2)};
    }
    return Nudged(WithField(r, r.Chance(50) ? 1 : 0x7ffe, Significand(r)), r.Between(-3, 3));
}

// A second operand for a sum: close in exponent (for cancellation and the sticky bits), half a
// unit of the first's last place (ties), or independent.
Bits80 Addend(Rng& r, Bits80 a) {
    const int kind = r.Between(0, 99);
    const bool finite = a.exponent != 0x7fff;
    if (!finite || kind < 25) {
        return Operand(r);
    }
    if (kind < 45) {
        // The same or a nearby exponent, opposite sign likely: cancellation.
        Bits80 b =
            WithField(r, a.exponent - r.Between(0, 3), r.Chance(50) ? a.significand : r.Bits());
        b.negative = r.Chance(70) ? !a.negative : a.negative;
        return Nudged(b, r.Between(-3, 3));
    }
    if (kind < 70) {
        // Half a unit of a's last place, or an odd multiple of it, maybe a step beside it.
        const int field = a.exponent - 64 + r.Between(-2, 1);
        const std::uint64_t multiple = r.Chance(50) ? kLead : kLead | (kLead >> 1);
        Bits80 b = field >= 1 ? Bits80{false, static_cast<std::uint16_t>(field), multiple}
                              : Bits80{false, 0, std::uint64_t{1} << r.Between(0, 62)};
        b.negative = r.Chance(50);
        return r.Chance(70) ? b : Nudged(b, r.Between(-2, 2));
    }
    // Any exponent gap, to the far end where only the sticky bit is left.
    Bits80 b = WithField(r, a.exponent - r.Between(0, 200), Significand(r));
    return b;
}

// A second operand for a product: significands whose product has exactly 65 or 66 bits
// (exact ties and near-ties), exponents at the overflow and underflow borders.
void Factors(Rng& r, Bits80& a, Bits80& b) {
    const int kind = r.Between(0, 99);
    if (kind < 30) {
        a = Operand(r);
        b = Operand(r);
        return;
    }
    // Odd p-bit and (66 - p)-bit numbers, moved to the top of the significand.
    const int p = r.Between(2, 64);
    const int q = 66 - p;
    const std::uint64_t x = (r.Bits() >> (64 - p)) | (std::uint64_t{1} << (p - 1)) | 1;
    const std::uint64_t y =
        q >= 64 ? r.Bits() | kLead | 1 : (r.Bits() >> (64 - q)) | (std::uint64_t{1} << (q - 1)) | 1;
    a.significand = x << (64 - p);
    b.significand = q >= 64 ? y : y << (64 - q);
    a.negative = r.Chance(50);
    b.negative = r.Chance(50);
    // The product's field is about fa + fb - bias: place it anywhere, or at a border.
    int target = r.Between(1, 0x7ffe);
    if (kind < 55) {
        target = r.Between(-70, 3);  // into the subnormals
    } else if (kind < 75) {
        target = r.Between(0x7ffe - 3, 0x7ffe + 2);  // at overflow
    }
    const int fa =
        r.Between(std::max(1, target - 0x7ffe + kBias), std::min(0x7ffe, target + kBias - 1));
    const int fb = std::clamp(target - fa + kBias, 1, 0x7ffe);
    a.exponent = static_cast<std::uint16_t>(fa);
    b.exponent = static_cast<std::uint16_t>(fb);
}

// Operands for a quotient: near-exact quotients (a = b x c rounded), equal and nearly equal
// operands, exponents at the borders.
void DivisionOperands(Rng& r, Bits80& a, Bits80& b) {
    const int kind = r.Between(0, 99);
    if (kind < 30) {
        a = Operand(r);
        b = Operand(r);
        return;
    }
    if (kind < 55) {
        Bits80 c;
        Factors(r, b, c);
        a = Of(Native(b) * Native(c));
        if (r.Chance(30)) {
            a = Nudged(a, r.Between(-2, 2));
        }
        return;
    }
    if (kind < 70) {
        b = Operand(r);
        a = Nudged(b, r.Between(-3, 3));
        a.negative = r.Chance(50);
        return;
    }
    // The quotient's field is about fa - fb + bias: at the borders.
    const int target = r.Chance(50) ? r.Between(-70, 3) : r.Between(0x7ffe - 3, 0x7ffe + 2);
    const int fb = r.Between(1, 0x7ffe);
    const int fa = std::clamp(target + fb - kBias, 0, 0x7ffe);
    a = WithField(r, fa, Significand(r));
    b = WithField(r, fb, Significand(r));
}

// Values to store into a double: halfway between doubles, around the largest double and the
// double subnormals, and anything.
Bits80 ToStore(Rng& r) {
    const int kind = r.Between(0, 99);
    if (kind < 20) {
        return Operand(r);
    }
    if (kind < 45) {
        // A double and half its last place, exactly or a step beside.
        const auto d =
            std::bit_cast<double>((r.Bits() & ~(std::uint64_t{0x7ff} << 52)) |
                                  (static_cast<std::uint64_t>(r.Between(1, 0x7fe)) << 52));
        const long double half =
            (static_cast<long double>(d) + static_cast<long double>(std::nextafter(d, HUGE_VAL))) /
            2;
        return Nudged(Of(half), r.Chance(60) ? 0 : r.Between(-3, 3));
    }
    if (kind < 65) {
        // Around the largest double: its half-unit above is a tie that overflows.
        static const std::uint64_t patterns[] = {0xfffffffffffff800, 0xfffffffffffffbff,
                                                 0xfffffffffffffc00, 0xfffffffffffffc01,
                                                 0xffffffffffffffff};
        Bits80 b{r.Chance(50), static_cast<std::uint16_t>(kBias + 1023 + r.Between(-1, 1)),
                 patterns[r.Between(0, 4)]};
        return Nudged(b, r.Between(-2, 2));
    }
    // The double subnormal range and below it, down to where everything rounds to zero.
    return Nudged(WithField(r, kBias - 1022 - r.Between(-2, 56), Significand(r)), r.Between(-2, 2));
}

// Values to round to a whole number: halves, the ends of the 64-bit range, anything.
Bits80 ToRound(Rng& r) {
    const int kind = r.Between(0, 99);
    if (kind < 20) {
        return Operand(r);
    }
    if (kind < 50) {
        // k + 1/2 for any k below 2^63: (2k + 1) / 2 exactly.
        const std::uint64_t odd = (r.Bits() >> r.Between(0, 63)) | 1;
        Bits80 b = Integer(odd, r.Chance(50));
        b.exponent = static_cast<std::uint16_t>(b.exponent - 1);
        return b;
    }
    if (kind < 75) {
        Bits80 b{r.Chance(50), static_cast<std::uint16_t>(kBias + 63 - r.Between(0, 1)), kLead};
        return Nudged(b, r.Between(-3, 3));
    }
    return WithField(r, kBias + r.Between(-3, 64), Significand(r));
}

struct Check {
    int count = 0;
    QStringList examples;
    void Fail(const QString& what) {
        if (++count <= 10) {
            examples << what;
        }
    }
};

bool NativeValidRounding(long double x) {
    // The x87 unit stores a whole number when the rounded value lies in -2^63 ... 2^63 - 1:
    // from -2^63 up to below 2^63 - 1/2 (which is a tie that goes to the even 2^63).
    return x >= -0x1p63L && x < 0x1p63L - 0.5L;
}

}  // namespace

class TestExtended : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The x87 unit must round to 64 bits: 1 + 2^-63 is then not 1.
        volatile long double one = 1;
        volatile long double tiny = 0x1p-63L;
        QVERIFY(one + tiny != one);
        QCOMPARE(std::fegetround(), FE_TONEAREST);
        qInfo("%d pairs per operation%s", PairCount(),
              RAZ_SOFT_HAS_INT128 ? "" : ", portable 128-bit arithmetic");
    }

    void operation_data() {
        QTest::addColumn<int>("op");
        const char* const names[] = {"add",         "subtract",  "multiply",
                                     "divide",      "compare",   "from integer",
                                     "from double", "to double", "to whole number"};
        for (int i = 0; i < 9; ++i) {
            QTest::newRow(names[i]) << i;
        }
    }

    void operation() {
        QFETCH(int, op);
        Rng r(0x5eed0100 + static_cast<std::uint64_t>(op));
        Check bad;
        const int count = PairCount();
        for (int i = 0; i < count; ++i) {
            Bits80 a, b;
            switch (op) {
                case 0:
                case 1: {
                    a = Operand(r);
                    b = Addend(r, a);
                    if (r.Chance(50)) {
                        std::swap(a, b);
                    }
                    const Bits80 x = Of(op == 0 ? Native(a) + Native(b) : Native(a) - Native(b));
                    const Bits80 s = Of(op == 0 ? Soft(a) + Soft(b) : Soft(a) - Soft(b));
                    if (!Same(x, s)) {
                        bad.Fail(QStringLiteral("%1 %2 %3: x87 %4, software %5")
                                     .arg(Hex(a), op == 0 ? "+" : "-", Hex(b), Hex(x), Hex(s)));
                    }
                    break;
                }
                case 2:
                case 3: {
                    if (op == 2) {
                        Factors(r, a, b);
                    } else {
                        DivisionOperands(r, a, b);
                    }
                    const Bits80 x = Of(op == 2 ? Native(a) * Native(b) : Native(a) / Native(b));
                    const Bits80 s = Of(op == 2 ? Soft(a) * Soft(b) : Soft(a) / Soft(b));
                    if (!Same(x, s)) {
                        bad.Fail(QStringLiteral("%1 %2 %3: x87 %4, software %5")
                                     .arg(Hex(a), op == 2 ? "*" : "/", Hex(b), Hex(x), Hex(s)));
                    }
                    break;
                }
                case 4: {
                    a = Operand(r);
                    b = r.Chance(50) ? Operand(r) : Nudged(a, r.Between(-1, 1));
                    if (r.Chance(10)) {
                        b.negative = !b.negative;
                    }
                    const long double x = Native(a), y = Native(b);
                    const SoftExtended u = Soft(a), v = Soft(b);
                    const int nx = (x < y) | (x <= y) << 1 | (x > y) << 2 | (x >= y) << 3 |
                                   (x == y) << 4 | (x != y) << 5;
                    const int ns = (u < v) | (u <= v) << 1 | (u > v) << 2 | (u >= v) << 3 |
                                   (u == v) << 4 | (u != v) << 5;
                    if (nx != ns) {
                        bad.Fail(QStringLiteral("compare %1, %2: x87 %3, software %4")
                                     .arg(Hex(a), Hex(b))
                                     .arg(nx, 6, 2, QChar(u'0'))
                                     .arg(ns, 6, 2, QChar(u'0')));
                    }
                    break;
                }
                case 5: {
                    // Digits, small and 64-bit integers of any length, and the ends.
                    const int bits = r.Between(0, 64);
                    std::uint64_t n = bits == 0 ? 0 : r.Bits() >> (64 - bits);
                    if (r.Chance(5)) {
                        n = r.Chance(50) ? kLead : ~std::uint64_t{0};
                    }
                    const auto signedValue = static_cast<std::int64_t>(n);
                    const Bits80 x1 = Of(static_cast<long double>(n));
                    const Bits80 s1 = Of(SoftExtended(n));
                    const Bits80 x2 = Of(static_cast<long double>(signedValue));
                    const Bits80 s2 = Of(SoftExtended(signedValue));
                    const Bits80 x3 = Of(static_cast<long double>(static_cast<int>(n % 10)));
                    const Bits80 s3 = Of(SoftExtended(static_cast<int>(n % 10)));
                    if (!Same(x1, s1) || !Same(x2, s2) || !Same(x3, s3)) {
                        bad.Fail(QStringLiteral("from integer %1: x87 %2 %3, software %4 %5")
                                     .arg(n)
                                     .arg(Hex(x1), Hex(x2), Hex(s1), Hex(s2)));
                    }
                    break;
                }
                case 6: {
                    const auto d = std::bit_cast<double>(
                        r.Chance(80) ? r.Bits() : r.Bits() >> r.Between(1, 63));
                    const Bits80 x = Of(static_cast<long double>(d));
                    const Bits80 s = Of(SoftExtended(d));
                    if (!Same(x, s)) {
                        bad.Fail(QStringLiteral("from double %1: x87 %2, software %3")
                                     .arg(Hex(d), Hex(x), Hex(s)));
                    }
                    break;
                }
                case 7: {
                    a = ToStore(r);
                    const auto x = static_cast<double>(Native(a));
                    const auto s = static_cast<double>(Soft(a));
                    if (std::bit_cast<std::uint64_t>(x) != std::bit_cast<std::uint64_t>(s)) {
                        bad.Fail(QStringLiteral("to double %1: x87 %2, software %3")
                                     .arg(Hex(a), Hex(x), Hex(s)));
                    }
                    break;
                }
                default: {
                    a = ToRound(r);
                    const long double x = Native(a);
                    const bool valid = NativeValidRounding(x);
                    const std::int64_t whole = valid ? std::llrint(x) : 0;
                    const std::optional<std::int64_t> s = Soft(a).RoundToInt64();
                    if (valid != s.has_value() || (valid && whole != *s)) {
                        bad.Fail(
                            QStringLiteral("to whole number %1: x87 %2, software %3")
                                .arg(Hex(a),
                                     valid ? QString::number(whole) : QStringLiteral("invalid"),
                                     s ? QString::number(*s) : QStringLiteral("invalid")));
                    }
                    break;
                }
            }
        }
        if (bad.count != 0) {
            qWarning().noquote() << bad.examples.join(u'\n');
        }
        QCOMPARE(bad.count, 0);
    }

    // The decimal digits the number text writes from: correctly rounded, ties to even, from the
    // exact value, as the C library prints a long double.
    void decimalDigits() {
        Rng r(0x5eed0200);
        Check bad;
        const int count = std::max(1000, PairCount() / 20);
        for (int i = 0; i < count; ++i) {
            Bits80 a = Operand(r);
            if (a.exponent == 0x7fff || (a.exponent == 0 && a.significand == 0)) {
                continue;
            }
            a.negative = false;
            if (r.Chance(30)) {
                // A 19-digit whole number ending in 5: a tie at the 18th digit.
                a = Integer(1000000000000000005ULL + 10 * (r.Bits() % 800000000000000000ULL));
            }
            const int digits = r.Chance(50) ? 18 : r.Between(1, 19);
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, Native(a));
            const calc::DecimalDigits d = calc::ToDecimal(Soft(a), digits);
            const std::string text = std::to_string(d.digits);
            const int exponent = d.exponent + digits - 1;
            char expected[64];
            std::snprintf(expected, sizeof expected, "%s%s%se%+03d", text.substr(0, 1).c_str(),
                          digits > 1 ? "." : "", text.substr(1).c_str(), exponent);
            if (std::strcmp(buffer, expected) != 0) {
                bad.Fail(QStringLiteral("%1 to %2 digits: C library %3, software %4")
                             .arg(Hex(a))
                             .arg(digits)
                             .arg(QString::fromLatin1(buffer), QString::fromLatin1(expected)));
            }
        }
        if (bad.count != 0) {
            qWarning().noquote() << bad.examples.join(u'\n');
        }
        QCOMPARE(bad.count, 0);
    }
};

QTEST_GUILESS_MAIN(TestExtended)
#include "tst_extended.moc"
