# Sourced by the entry points: installs the Debian packages that are missing.
# Runs apt-get only when something is missing, with sudo when not root; with
# neither, it names what is missing and fails.

install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        # Debian does not always ship sudo.
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: ${missing[*]}; install them as root (apt-get install ${missing[*]})" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    apt_update "${sudo[@]}"
    # Another apt or an unattended upgrade may hold the dpkg lock: wait for it.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -qq --no-install-recommends "${missing[@]}"
}

# apt_update [sudo]: apt-get update, waiting up to ten minutes for another apt
# to let go of the package lists: DPkg::Lock::Timeout only covers the dpkg
# lock, and update gives up at once on the lock of the lists.
apt_update() {
    local deadline=$((SECONDS + 600)) log
    log=$(mktemp)
    until "$@" apt-get -o DPkg::Lock::Timeout=600 update -qq 2>"$log"; do
        if ! grep -q 'Could not get lock' "$log" || [ "$SECONDS" -ge "$deadline" ]; then
            cat "$log" >&2
            rm -f "$log"
            return 1
        fi
        sleep 1
    done
    cat "$log" >&2
    rm -f "$log"
}

# What building and running the program needs.
BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev)
# What the tests need on top: the test framework, an X server for the real
# window, a GL driver for it, and Xlib to talk to the window from the tests.
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri libx11-dev)
# xwininfo, for the shell tests to see a window appear, and xwd, to see its
# picture change.
TEST_PACKAGES+=(x11-utils x11-apps)
# A Wayland compositor that runs headless, for the program as a native
# Wayland client; its IPC answers in JSON, which jq reads; grim takes the
# window's picture.
TEST_PACKAGES+=(sway jq grim)
# What scripts/make-picture.sh needs on top of the build: image conversion.
PICTURE_PACKAGES=(imagemagick)
# What scripts/mca.sh needs on top of the build and the benchmark's packages:
# llvm-mca, to model the hot loops on CPUs other than this one, and jq, to read
# the build's compile commands.
MCA_PACKAGES=(llvm-19 jq)
# What the install, package and memcheck tests need on top: the desktop entry
# checker, dpkg-shlibdeps and file (CPack computes Depends with them), valgrind.
TEST_PACKAGES+=(desktop-file-utils dpkg-dev file valgrind)
# What the package tests need on top: lintian checks the .deb, appstreamcli the
# metainfo, and the reproducibility test takes its time stamps from git.
TEST_PACKAGES+=(lintian appstream git)
# What the test command needs on top for its other builds: Clang with its
# sanitizer runtimes, and the 64-bit Arm cross compiler (the tests' GoogleTest
# is built for Arm from the sources the googletest package ships), with
# qemu-user for scripts/check-identical.sh, which needs no arm64 root.
# --no-install-recommends keeps out qemu-user-binfmt, which would register
# qemu for the whole machine.
TEST_PACKAGES+=(clang libclang-rt-dev g++-aarch64-linux-gnu qemu-user)
# What scripts/arm64.sh unpacks into build/arm64 (never installs): the arm64
# packages to build and test the whole program against, with the GL driver
# that draws its window under emulation; and a static qemu for this machine,
# which runs it. A static qemu is not itself a dynamic program, so the
# LD_PRELOAD of the fault tests reaches the emulated program alone rather
# than this machine's loader too. Debian 12 has it in qemu-user-static, as
# qemu-aarch64-static (its qemu-user's is dynamic); from Debian 13 on,
# qemu-user's own qemu-aarch64 is static (static-pie), and qemu-user-static
# is a transitional package whose qemu-aarch64-static is only a link to it.
# The first of these that holds the emulator as a file is taken. Installing
# qemu-user-static would register qemu for the whole machine: by itself on
# Debian 12, through qemu-user-binfmt, which it depends on, on Debian 13.
ARM64_ROOT_PACKAGES=(libsdl2-dev libx11-dev libgl1-mesa-dri libbenchmark-dev)
ARM64_EMULATORS=(qemu-user-static:usr/bin/qemu-aarch64-static qemu-user:usr/bin/qemu-aarch64)
# What scripts/windows.sh needs on top of the build and the harness's test
# packages above: the mingw-w64 cross compiler (its posix-threads variant),
# dpkg-source to unpack SDL's source package, icotool and wrestool for the
# icon, zip and unzip for the package, NSIS for the installer, Wine to run
# the tests, a small window manager for Wine's windows, and jq to read Wine's
# settings from CMakePresets.json.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix dpkg-dev icoutils zip unzip nsis wine wine64 twm jq)
# What Wine's X11 driver and its Direct3D (over OpenGL) load at run time, which
# Wine only recommends.
WINDOWS_PACKAGES+=(libgl1 libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxcomposite1
                   libxinerama1 libxxf86vm1)
# The end-to-end harness that runs the Windows program is built for this
# machine, with what the Linux tests use.
WINDOWS_PACKAGES+=(googletest libgtest-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri libx11-dev git)
# What scripts/debian13.sh needs to make its Debian 13 root and to run in
# it; and what goes into that root beside the build's and the tests' own
# packages: sdl2-compat, SDL 2's interface over SDL 3, in a directory of its
# own beside the real SDL 2.
DEBIAN13_PACKAGES=(mmdebstrap bubblewrap)
DEBIAN13_ROOT_PACKAGES=(libsdl2-compat)
