// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures, glyphs, logo and icon, compiled in as Qt resources under ":/pictures/" (for
// example ":/pictures/Image2.bmp", with "Image2@2x.bmp" beside it for high-DPI screens).
#pragma once

// Registers the resources. Linking the library registers them already at start-up; calling this
// as well is harmless and makes sure of it where a linker could drop the registration.
void InitPictures();
