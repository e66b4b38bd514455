// SPDX-License-Identifier: GPL-3.0-or-later
// The floating-point state the arithmetic relies on. With the x87 type: x87 precision control at
// 64 bits, rounding to nearest with ties to even, exceptions masked (failures are detected by
// explicit checks), and subnormals kept in SSE arithmetic. With the software type only rounding to
// nearest matters, for rounding doubles to whole numbers.
#pragma once

namespace calc {

// Loads that state into the current thread's floating-point control registers.
void InitFloatingPoint();

// Whether the current thread's control registers hold that state.
bool FloatingPointReady();

}  // namespace calc
