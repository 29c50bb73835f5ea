# SPDX-License-Identifier: MIT
# Cross-builds for Windows x86-64 with Debian's mingw-w64 (the windows
# preset). The -posix compilers: GCC 12's -win32 ones have no std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(kelvane_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kelvane_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kelvane_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${kelvane_mingw}-windres)

# Libraries, headers and packages come from the mingw-w64 tree only, never
# from the build machine's /usr; the tools it runs are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${kelvane_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthreads linked in, so that an .exe runs without
# the mingw DLLs beside it: on Windows as under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# ctest and GoogleTest's test discovery start each test program under Wine.
# The second word is the prefix to use when WINEPREFIX is unset.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh ${CMAKE_BINARY_DIR}/wine-prefix)
