# Cross build for 64-bit Arm Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu); the tests run under qemu-user. With
# -DCMAKE_CXX_COMPILER=clang++ Clang targets the same system instead.
#
# -DRD_TARGET_ROOT=<dir> names a root of the target's Debian packages
# (scripts/arm64.sh makes one with SDL): the whole program is then built
# against it and run in it. Without one, only the cross compiler's own
# multiarch root is at hand, which is enough for the simulation alone
# (-DRD_SIM_ONLY=ON). -DRD_QEMU=<program> names the emulator, qemu-aarch64 by
# default.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(RD_TARGET_ROOT "" CACHE PATH "Root of the target's packages, such as SDL, to build against")
set(RD_QEMU qemu-aarch64 CACHE FILEPATH "qemu-user for aarch64, that runs the target's programs")
# try_compile reads this file again in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RD_TARGET_ROOT RD_QEMU)

if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
endif()
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
# The target's binutils, whichever compiler: the host's objdump cannot read Arm
# code, and LLVM's is not always installed.
set(CMAKE_OBJDUMP aarch64-linux-gnu-objdump)

# GCC fuses a * b + c into one FMA by default on aarch64, even at -O2, which
# rounds once where the model rounds twice. The project turns that off for its
# own targets; this keeps it off for anything else built with this file.
set(CMAKE_CXX_FLAGS_INIT -ffp-contract=off)

# What a Debian package for the target is called (CPack cannot ask dpkg, which
# answers for this machine).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)

if(RD_TARGET_ROOT)
  if(NOT EXISTS ${RD_TARGET_ROOT}/usr/include)
    message(FATAL_ERROR "RD_TARGET_ROOT ${RD_TARGET_ROOT} holds no packages: scripts/arm64.sh makes it")
  endif()
  # A sysroot rather than an include path: Debian's headers include their
  # multiarch parts (SDL_config.h includes aarch64-linux-gnu/SDL2/...), which
  # the compiler finds under the sysroot's usr/include/aarch64-linux-gnu.
  set(CMAKE_SYSROOT ${RD_TARGET_ROOT})
  set(target_root ${RD_TARGET_ROOT})
else()
  set(target_root /usr/aarch64-linux-gnu)
endif()

# Headers, libraries and packages of the target only.
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and GoogleTest's test discovery run the target's programs through this;
# -L is where qemu finds the target's dynamic loader and libraries, and every
# other file it opens by an absolute path, before it looks on this machine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${RD_QEMU} -L ${target_root})
