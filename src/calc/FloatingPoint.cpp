// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloatingPoint.h"

#include <cfenv>
#include <cstdint>

#include "Extended.h"

namespace calc {

#if RAZ_EXTENDED_SOFTWARE

// The extended arithmetic is integer arithmetic; only the rounding of doubles to whole numbers
// uses the floating-point unit, and it needs rounding to nearest.
void InitFloatingPoint() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
}

bool FloatingPointReady() {
    return std::fegetround() == FE_TONEAREST;
}

#else

#if !defined(__x86_64__) && !defined(__i386__)
#error "the native extended type needs the x87 unit"
#endif

namespace {

// x87: all exceptions masked (0x3f), precision control 64 bits (0x300), round to nearest (0).
constexpr std::uint16_t kX87Control = 0x037f;
constexpr std::uint16_t kX87Mask = 0x0f3f;
// SSE: all exceptions masked, round to nearest, no flush-to-zero, no denormals-are-zero.
constexpr std::uint32_t kMxcsr = 0x1f80;
constexpr std::uint32_t kMxcsrMask = 0xffc0;

std::uint16_t X87Control() {
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

std::uint32_t Mxcsr() {
    std::uint32_t csr = 0;
    asm volatile("stmxcsr %0" : "=m"(csr));
    return csr;
}

}  // namespace

void InitFloatingPoint() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::uint16_t cw = static_cast<std::uint16_t>((X87Control() & ~kX87Mask) | kX87Control);
    asm volatile("fldcw %0" : : "m"(cw));
    std::uint32_t csr = (Mxcsr() & ~kMxcsrMask) | kMxcsr;
    asm volatile("ldmxcsr %0" : : "m"(csr));
}

bool FloatingPointReady() {
    return (X87Control() & kX87Mask) == (kX87Control & kX87Mask) &&
           (Mxcsr() & kMxcsrMask) == kMxcsr;
}

#endif

}  // namespace calc
