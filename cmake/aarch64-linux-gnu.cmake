# Cross build for 64-bit Arm Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu); the tests run under qemu-user. With
# -DCMAKE_CXX_COMPILER=clang++ Clang targets the same system instead.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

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

# Headers, libraries and packages of the target only, from its multiarch root.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and GoogleTest's test discovery run the target's programs through this;
# -L is where qemu finds the target's dynamic loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
