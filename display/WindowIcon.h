#pragma once

#include <cstdint>

// The picture the window manager shows for the window: one of the program's
// icons, compiled in, as the program reads no file. Its source,
// packaging/icons/WindowIcon.cpp, is made by scripts/make-picture.sh beside
// the icon files.
struct WindowIcon {
    int width;
    int height;
    const std::uint32_t* pixels;  // ARGB8888 words, row-major, alpha not premultiplied
};

extern const WindowIcon kWindowIcon;
