# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit ARM Linux on a Debian machine with the arm64 architecture added
# (multiarch): Debian's cross compilers, the arm64 libraries under /usr/lib/aarch64-linux-gnu and
# the build machine's own moc, uic and rcc. The programs run under user-mode emulation, so ctest
# runs the tests for arm64 here too.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Finds the arm64 libraries and package files of the multiarch layout, never the build machine's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# Qt's code generators are programs of the build machine.
set(QT_HOST_PATH /usr CACHE PATH "Where Qt's tools for the build machine are")

# No binfmt registration is assumed: ctest and every build step that runs one of our programs
# call the emulator explicitly. The arm64 libraries of the multiarch layout are found from /.
find_program(RAZ_QEMU_AARCH64 qemu-aarch64)
if(RAZ_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${RAZ_QEMU_AARCH64};-L;/")
endif()
