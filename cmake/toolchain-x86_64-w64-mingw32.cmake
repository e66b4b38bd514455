# SPDX-License-Identifier: GPL-3.0-or-later
# 64-bit Windows with Debian's mingw-w64 cross compilers. The posix thread model is the one Qt's
# threads need. Qt for this target comes from the prefix tools/cross-windows.sh builds and passes
# as CMAKE_PREFIX_PATH; moc, uic and rcc are the host's (QT_HOST_PATH).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(raz_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${raz_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${raz_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${raz_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${raz_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
