# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64),
# its posix-threads variant: GoogleTest needs std::mutex, which the
# win32-threads one (Debian's default x86_64-w64-mingw32-g++) lacks before
# GCC 13. Its thread support is winpthread, which the build links statically
# along with the rest of the runtime. The tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
# CMake guesses the binutils from the compiler's name, which the variant's
# suffix defeats: it would take the host's.
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-ar)
set(CMAKE_RANLIB x86_64-w64-mingw32-ranlib)
set(CMAKE_STRIP x86_64-w64-mingw32-strip)
set(CMAKE_OBJDUMP x86_64-w64-mingw32-objdump)

# The project turns contraction off for its own targets; this keeps it off for
# anything else built with this file (GoogleTest, SDL).
set(CMAKE_C_FLAGS_INIT -ffp-contract=off)
set(CMAKE_CXX_FLAGS_INIT -ffp-contract=off)

# Headers, libraries and packages of the target only. In ONLY mode every
# search path is re-rooted beneath these roots, CMAKE_PREFIX_PATH too: a
# prefix given there (SDL's) is only found if it is a root as well.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and GoogleTest's test discovery run the target's programs through
# this. WINEPREFIX, WINEDEBUG and WINEPATH (where SDL2.dll is) come from the
# environment.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
