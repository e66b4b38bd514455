// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoftExtended.h"

#include <array>
#include <cmath>

namespace calc {

namespace {

// A non-negative whole number wide enough for any extended value scaled by any power of ten
// this conversion needs (about 16 520 bits), in base 2^32.
class Big {
public:
    explicit Big(std::uint64_t value) {
        m_limbs[0] = static_cast<std::uint32_t>(value);
        m_limbs[1] = static_cast<std::uint32_t>(value >> 32);
        m_size = m_limbs[1] != 0 ? 2 : 1;
    }

    void MultiplySmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < m_size; ++i) {
            const std::uint64_t p = std::uint64_t{m_limbs[Index(i)]} * factor + carry;
            m_limbs[Index(i)] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0) {
            m_limbs[Index(m_size++)] = static_cast<std::uint32_t>(carry);
        }
    }

    void MultiplyPowerOfTen(int n) {
        for (; n >= 9; n -= 9) {
            MultiplySmall(1000000000u);
        }
        static constexpr std::uint32_t kSmall[] = {1,      10,      100,      1000,     10000,
                                                   100000, 1000000, 10000000, 100000000};
        MultiplySmall(kSmall[n]);
    }

    void ShiftLeft(int bits) {
        const int limbs = bits / 32;
        const int rest = bits % 32;
        for (int i = m_size - 1; i >= 0; --i) {
            m_limbs[Index(i + limbs)] = m_limbs[Index(i)];
        }
        for (int i = 0; i < limbs; ++i) {
            m_limbs[Index(i)] = 0;
        }
        m_size += limbs;
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (int i = limbs; i < m_size; ++i) {
                const std::uint32_t limb = m_limbs[Index(i)];
                m_limbs[Index(i)] = (limb << rest) | carry;
                carry = limb >> (32 - rest);
            }
            if (carry != 0) {
                m_limbs[Index(m_size++)] = carry;
            }
        }
    }

    friend int Compare(const Big& a, const Big& b) {
        if (a.m_size != b.m_size) {
            return a.m_size < b.m_size ? -1 : 1;
        }
        for (int i = a.m_size - 1; i >= 0; --i) {
            if (a.m_limbs[Index(i)] != b.m_limbs[Index(i)]) {
                return a.m_limbs[Index(i)] < b.m_limbs[Index(i)] ? -1 : 1;
            }
        }
        return 0;
    }

    // *this -= b, for b <= *this.
    void Subtract(const Big& b) {
        std::int64_t borrow = 0;
        for (int i = 0; i < m_size; ++i) {
            std::int64_t d = std::int64_t{m_limbs[Index(i)]} - borrow -
                             (i < b.m_size ? std::int64_t{b.m_limbs[Index(i)]} : 0);
            borrow = d < 0 ? 1 : 0;
            m_limbs[Index(i)] = static_cast<std::uint32_t>(d + (borrow << 32));
        }
        while (m_size > 1 && m_limbs[Index(m_size - 1)] == 0) {
            --m_size;
        }
    }

    bool IsZero() const { return m_size == 1 && m_limbs[0] == 0; }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    std::array<std::uint32_t, 540> m_limbs{};
    int m_size = 1;
};

}  // namespace

DecimalDigits ToDecimal(SoftExtended value, int count) {
    // |value| = significand x 2^exponent = r / s.
    const bool subnormal = value.ExponentField() == 0;
    const int exponent = (subnormal ? 1 : value.ExponentField()) - SoftExtended::kBias - 63;
    const std::uint64_t significand = value.Significand();
    Big r(significand);
    Big s(1);
    if (exponent >= 0) {
        r.ShiftLeft(exponent);
    } else {
        s.ShiftLeft(-exponent);
    }
    // The decimal exponent of the leading digit, estimated, then made exact: 1 <= r / s < 10.
    int decimal = static_cast<int>(
        std::floor((std::log2(static_cast<double>(significand)) + exponent) * 0.30102999566398120));
    if (decimal >= 0) {
        s.MultiplyPowerOfTen(decimal);
    } else {
        r.MultiplyPowerOfTen(-decimal);
    }
    while (Compare(r, s) < 0) {
        r.MultiplySmall(10);
        --decimal;
    }
    Big tenS = s;
    tenS.MultiplySmall(10);
    while (Compare(r, tenS) >= 0) {
        s = tenS;
        tenS.MultiplySmall(10);
        ++decimal;
    }
    // One digit at a time, then the rest decides the rounding of the last.
    std::uint64_t digits = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            r.MultiplySmall(10);
        }
        std::uint64_t digit = 0;
        while (Compare(r, s) >= 0) {
            r.Subtract(s);
            ++digit;
        }
        digits = digits * 10 + digit;
    }
    if (!r.IsZero()) {
        r.ShiftLeft(1);
        const int half = Compare(r, s);
        if (half > 0 || (half == 0 && digits % 2 != 0)) {
            ++digits;
        }
    }
    std::uint64_t limit = 1;
    for (int i = 0; i < count; ++i) {
        limit *= 10;
    }
    if (digits == limit) {
        digits /= 10;
        ++decimal;
    }
    return {digits, decimal - count + 1};
}

}  // namespace calc
