// SPDX-License-Identifier: GPL-3.0-or-later
// The oracle's building blocks: an MPFR number that owns its storage, and the one routine that
// turns an operation's result into a value of the 80-bit extended format.
#pragma once

// <cstdint> first: mpfr.h declares mpfr_get_sj only when intmax_t is known.
#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

#include "Extended.h"

namespace oracle::mp {

// The extended format in MPFR's terms (a value is 0.1b... x 2^e): 64-bit significand, largest
// exponent 16384 (just below 2^16384), smallest subnormal 2^-16445 = 0.1b x 2^-16444.
inline constexpr mpfr_prec_t kExtendedBits = 64;
inline constexpr mpfr_exp_t kExtendedEmax = 16384;
inline constexpr mpfr_exp_t kExtendedEmin = -16444;

class Number {
public:
    explicit Number(mpfr_prec_t bits = kExtendedBits) { mpfr_init2(m_value, bits); }
    ~Number() { mpfr_clear(m_value); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;

    mpfr_ptr get() { return m_value; }
    mpfr_srcptr get() const { return m_value; }

private:
    mpfr_t m_value;
};

class Integer {
public:
    Integer() { mpz_init(m_value); }
    ~Integer() { mpz_clear(m_value); }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;

    mpz_ptr get() { return m_value; }
    mpz_srcptr get() const { return m_value; }

private:
    mpz_t m_value;
};

// `x` holds an operation's result rounded to 64 bits with an unbounded exponent, `ternary` the
// sign of (rounded - exact). Makes it the extended result: infinity above the range, and below
// the normal range one rounding to the subnormal grid (MPFR keeps track so that this is not a
// second rounding). Returns the new ternary value.
int FitExtended(mpfr_ptr x, int ternary);

// The extended number `x` (exact, 64 bits).
void SetExtended(mpfr_ptr x, calc::Extended value);
calc::Extended GetExtended(mpfr_srcptr x);

// x := a op b, rounded once into the extended format.
void Multiply(mpfr_ptr x, mpfr_srcptr a, mpfr_srcptr b);
void Divide(mpfr_ptr x, mpfr_srcptr a, mpfr_srcptr b);

}  // namespace oracle::mp
