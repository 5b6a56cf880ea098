// The real program in a real X11 window, on an Xvfb server of the test's own.
#include "Process.h"
#include "ProgramFaults.h"
#include "VirtualDisplay.h"
#include "WindowIcon.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Xlib's macros (None, Bool, Status) clash with GoogleTest's names: include it last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

// The window manager to start on the server first, when the build names one.
const std::vector<std::string> kWindowManager = {
#ifdef RD_WINDOW_MANAGER
    RD_WINDOW_MANAGER
#endif
};

class X11Window : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
        // Windows come and go while the tree is walked (SDL makes short-lived
        // ones); Xlib's default handler would end the test on the first
        // BadWindow, so errors are ignored and the calls' results checked.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(display, nullptr) << "cannot connect to " << server.Name();
        if (!kWindowManager.empty()) {
            windowManager = std::make_unique<Process>(
                kWindowManager, Process::Environment{{"DISPLAY", server.Name()}});
            ASSERT_TRUE(WindowManagerRuns(60s)) << kWindowManager[0] << " did not start\n"
                                                << windowManager->Errors();
        }
        Process::Environment environment = ExtraEnvironment();
        environment["DISPLAY"] = server.Name();
        program = std::make_unique<Process>(ProgramCommand(), environment);
        window = FindWindow("Reaction/Diffusion", 60s);
        ASSERT_NE(window, 0u) << "no window titled Reaction/Diffusion appeared\n"
                              << program->Output() << program->Errors();
    }
    void TearDown() override {
        program.reset();
        windowManager.reset();
        if (display) XCloseDisplay(display);
    }

    // What a fixture adds to the program's environment, beside DISPLAY.
    virtual Process::Environment ExtraEnvironment() const { return {}; }

    // Whether a window manager has taken the root window's redirection, as
    // it does once it manages new windows.
    bool WindowManagerRuns(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline && !windowManager->HasExited()) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, DefaultRootWindow(display), &attributes) &&
                (attributes.all_event_masks & SubstructureRedirectMask) != 0) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // The program's window once it shows the first frame, or 0 after the
    // timeout. Earlier ones may be gone a moment later: SDL destroys the
    // window it made first and makes a new one, titled and mapped just the
    // same, when the OpenGL renderer is created.
    Window FindWindow(const std::string& title, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const Window found = FindBelow(DefaultRootWindow(display), title, 3)) return found;
            if (program->HasExited()) return 0;  // it died instead
            std::this_thread::sleep_for(20ms);
        }
        return 0;
    }

    // A viewable window titled `title` that shows red, among the children of
    // `parent` and theirs, `depth` levels down: a window manager puts the
    // program's window into a frame of its own.
    Window FindBelow(Window parent, const std::string& title, int depth) {
        Window root, parentOfParent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(display, children[i], &name) && name) {
                if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable && ShowsRed(children[i], attributes)) {
                    found = children[i];
                }
                XFree(name);
            }
            if (!found && depth > 1) found = FindBelow(children[i], title, depth - 1);
        }
        if (children) XFree(children);
        return found;
    }

    // Whether the window's pixel (x, y), the top left one unless told, is
    // pure red, as the program draws the corners from its first frame on
    // (A = 1, B = 0 there for thousands of frames).
    bool ShowsRed(Window candidate, const XWindowAttributes& attributes, int x = 0, int y = 0) {
        XImage* image = XGetImage(display, candidate, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return false;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        const Visual* visual = attributes.visual;
        return (pixel & visual->red_mask) == visual->red_mask &&
               (pixel & visual->green_mask) == 0 && (pixel & visual->blue_mask) == 0;
    }

    std::string Utf8Title() {
        const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format,
                               &items, &after, &data) == Success && data) {
            title.assign(reinterpret_cast<char*>(data), items);
            XFree(data);
        }
        return title;
    }

    // The window's _NET_WM_ICON, once it has one (or after the timeout): a
    // width, a height and that many pixels, for each size the window offers.
    // Format 32 comes in Xlib's longs, the 32-bit value in the low bits.
    std::vector<std::uint32_t> IconProperty(std::chrono::milliseconds timeout) {
        const Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::vector<std::uint32_t> values;
        while (values.empty() && std::chrono::steady_clock::now() < deadline) {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, window, netWmIcon, 0, 1L << 20, False, XA_CARDINAL,
                                   &type, &format, &items, &after, &data) == Success && data) {
                if (type == XA_CARDINAL && format == 32) {
                    const long* longs = reinterpret_cast<const long*>(data);
                    for (unsigned long i = 0; i < items; ++i) {
                        values.push_back(static_cast<std::uint32_t>(longs[i]));
                    }
                }
                XFree(data);
            }
            if (values.empty()) std::this_thread::sleep_for(20ms);
        }
        return values;
    }

    bool AcceptsDeleteWindow() {
        const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        Atom* protocols = nullptr;
        int count = 0;
        bool accepts = false;
        if (XGetWMProtocols(display, window, &protocols, &count)) {
            for (int i = 0; i < count; ++i) accepts = accepts || protocols[i] == deleteWindow;
            XFree(protocols);
        }
        return accepts;
    }

    // What a window manager sends when the user clicks the close button.
    void SendDeleteWindow() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

    VirtualDisplay server;
    Display* display = nullptr;
    std::unique_ptr<Process> windowManager;
    std::unique_ptr<Process> program;
    Window window = 0;
};

TEST_F(X11Window, HasTheTitleAndSize) {
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, 400);
    EXPECT_EQ(attributes.height, 400);
    EXPECT_EQ(Utf8Title(), "Reaction/Diffusion");
}

struct Icon {
    int width, height;
    std::vector<std::uint32_t> pixels;
};

// The images of a _NET_WM_ICON property, or none when it is not a whole
// number of them.
std::vector<Icon> Icons(const std::vector<std::uint32_t>& property) {
    std::vector<Icon> icons;
    for (std::size_t at = 0; at < property.size();) {
        if (property.size() - at < 2) return {};
        const std::uint32_t width = property[at], height = property[at + 1];
        const std::uint64_t count = std::uint64_t{width} * height;
        if (width == 0 || height == 0 || count > property.size() - at - 2) return {};
        const auto first = property.begin() + static_cast<std::ptrdiff_t>(at + 2);
        icons.push_back({static_cast<int>(width), static_cast<int>(height),
                         {first, first + static_cast<std::ptrdiff_t>(count)}});
        at += 2 + count;
    }
    return icons;
}

#ifdef RD_ICON_FROM_RESOURCES
// An 8 x 8 picture of `icon`: each channel averaged over a block of pixels.
std::array<std::array<int, 4>, 64> Thumbnail(int width, int height, const std::uint32_t* pixels) {
    std::array<std::array<int, 4>, 64> thumbnail{};
    const int blockWidth = width / 8, blockHeight = height / 8;
    for (int cell = 0; cell < 64; ++cell) {
        for (int channel = 0; channel < 4; ++channel) {
            long sum = 0;
            for (int y = 0; y < blockHeight; ++y) {
                for (int x = 0; x < blockWidth; ++x) {
                    const int row = cell / 8 * blockHeight + y, column = cell % 8 * blockWidth + x;
                    sum += (pixels[row * width + column] >> (8 * channel)) & 0xff;
                }
            }
            thumbnail[cell][channel] = static_cast<int>(sum / (blockWidth * blockHeight));
        }
    }
    return thumbnail;
}
#endif

TEST_F(X11Window, ShowsTheProgramsIcon) {
    const std::vector<Icon> icons = Icons(IconProperty(30s));
    ASSERT_FALSE(icons.empty()) << "no well-formed _NET_WM_ICON";
#ifndef RD_ICON_FROM_RESOURCES
    // The compiled-in picture, as it is: one size, every pixel.
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].width, kWindowIcon.width);
    EXPECT_EQ(icons[0].height, kWindowIcon.height);
    const std::vector<std::uint32_t> expected(
        kWindowIcon.pixels, kWindowIcon.pixels + kWindowIcon.width * kWindowIcon.height);
    EXPECT_TRUE(icons[0].pixels == expected) << "the pixels are not the compiled-in icon's";
#else
    // The Windows program leaves its window the .exe's icon, which Wine hands
    // on at sizes of its own choice (32 and 16 at 96 dpi), made from the .ico:
    // not the compiled-in pixels, but the same picture. The largest is held to
    // them block by block: Wine's 32-pixel one is within 2 levels, the same
    // picture moved by one block up to 100 away. The smallest is Wine's own
    // coarse conversion.
    const Icon& largest = *std::max_element(icons.begin(), icons.end(), [](auto& a, auto& b) {
        return a.width * a.height < b.width * b.height;
    });
    ASSERT_EQ(largest.width % 8, 0);
    ASSERT_EQ(largest.height % 8, 0);
    const auto seen = Thumbnail(largest.width, largest.height, largest.pixels.data());
    const auto expected = Thumbnail(kWindowIcon.width, kWindowIcon.height, kWindowIcon.pixels);
    for (int cell = 0; cell < 64; ++cell) {
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_LE(std::abs(seen[cell][channel] - expected[cell][channel]), 8)
                << "block " << cell << ", channel " << channel << ", icon " << largest.width
                << "x" << largest.height;
        }
    }
#endif
}

TEST_F(X11Window, CloseFromTheWindowManagerEndsWithStatusZero) {
    ASSERT_TRUE(AcceptsDeleteWindow()) << "a window manager would kill a window without it";
    SendDeleteWindow();
    ASSERT_TRUE(program->WaitForExit(30s));
    EXPECT_EQ(program->ExitStatus(), 0);
    EXPECT_EQ(program->Output(), "");
}

TEST_F(X11Window, TerminateSignalEndsWithStatusZero) {
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->WaitForExit(30s));
    EXPECT_EQ(program->ExitStatus(), 0);
    EXPECT_EQ(program->Output(), "");
}

#ifdef RD_WINE_DISPLAY_SCALE
// Wine's display scale is the session's LogPixels (tests/wine_session.sh
// writes RD_WINE_LOG_PIXELS there): 96 DPI is 100 %, 144 is 150 %, 192 is
// 200 %. The window keeps its size in points, 400 x 400; at a whole scale
// each cell is a square of whole pixels.
struct DisplayScale {
    const char* name;
    int dpi;
    Process::Environment environment;
    int size;           // of the client area, in screen pixels
    int pixelsPerCell;  // across and down; 0 where that is no whole number
};

const DisplayScale kDisplayScales[] = {
    {"Dpi96", 96, {}, 400, 1},
    {"Dpi144", 144, {}, 600, 0},
    {"Dpi192", 192, {}, 800, 2},
    {"Dpi192Direct3D11", 192, {{"SDL_RENDER_DRIVER", "direct3d11"}}, 800, 2},
    {"Dpi192OpenGL", 192, {{"SDL_RENDER_DRIVER", "opengl"}}, 800, 2},
    // The user's own setting wins over the program's: the way back to one
    // cell per screen pixel, and for the software renderer the way to a
    // whole picture (scaled, SDL's framebuffer fills only a quarter of it).
    {"Dpi192SoftwareUnscaled", 192,
     {{"SDL_RENDER_DRIVER", "software"}, {"SDL_WINDOWS_DPI_SCALING", "0"}}, 400, 1},
};

class WineDisplayScale : public X11Window, public ::testing::WithParamInterface<DisplayScale> {
protected:
    Process::Environment ExtraEnvironment() const override {
        Process::Environment environment = GetParam().environment;
        environment["RD_WINE_LOG_PIXELS"] = std::to_string(GetParam().dpi);
        return environment;
    }

    // The window's pixels that differ from the top left one of their cell's
    // square, or -1 when the window has not the size or shows no seed block
    // (blue), which a picture of one colour would pass for.
    int PixelsOffTheirCell() {
        const int size = GetParam().size;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.width != size ||
            attributes.height != size) {
            return -1;
        }
        XImage* image = XGetImage(display, window, 0, 0, size, size, AllPlanes, ZPixmap);
        if (!image) return -1;
        const int cell = GetParam().pixelsPerCell;
        int differing = 0;
        bool blue = false;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                if (cell > 0) differing += pixel != XGetPixel(image, x - x % cell, y - y % cell);
                blue = blue || (pixel & attributes.visual->blue_mask) != 0;
            }
        }
        XDestroyImage(image);
        return blue ? differing : -1;
    }
};

// Waited for: a window may show a frame drawn before its last resize.
TEST_P(WineDisplayScale, WindowKeepsItsSizeInPoints) {
    const int size = GetParam().size;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int differing = PixelsOffTheirCell();
    while (differing != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        differing = PixelsOffTheirCell();
    }
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, size);
    EXPECT_EQ(attributes.height, size);
    EXPECT_EQ(differing, 0)
        << "pixels off their cell's colour (-1: the wrong size, or no seed block)";
    EXPECT_TRUE(ShowsRed(window, attributes, size - 1, size - 1))
        << "the bottom right corner is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Wine, WineDisplayScale, ::testing::ValuesIn(kDisplayScales),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// The real program with one SDL call failing, in a real window.
class X11Run : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start"; }
    Process::Environment Environment() const {
        Process::Environment environment{{"DISPLAY", server.Name()}};
#ifdef RD_FAULT_RENDER_DRIVER
        environment["SDL_RENDER_DRIVER"] = RD_FAULT_RENDER_DRIVER;
#endif
        return environment;
    }

    VirtualDisplay server;
};

class X11Fault : public X11Run, public ::testing::WithParamInterface<ProgramFault> {};

TEST_P(X11Fault, PrintsOneErrorLineAndExitsWithOne) {
    Process program(ProgramCommand(), WithFault(Environment(), GetParam()));
    ExpectFailureLine(program, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sdl, X11Fault, ::testing::ValuesIn(kProgramFaults),
                         [](const auto& info) { return info.param.Name(); });

// Standard output closed at start: SDL's connection to the X server would
// take descriptor 1, and the failure line would go down it.
TEST_F(X11Run, ClosedStandardOutputIsNoSocketWhenTheLineIsPrinted) {
    const ProgramFault fault{"SDL_RenderCopy", 1, "CSDL::RenderCopy"};
    Process program(ProgramCommand(), WithFault(Environment(), fault), {1});
    ASSERT_TRUE(program.WaitForExit(120s));
    EXPECT_EQ(program.ExitStatus(), 1);
    EXPECT_EQ(program.Errors(), "");
    EXPECT_EQ(FailureReport(program), "failed SDL_RenderCopy call 1 fd0=null fd1=null fd2=file");
}

TEST_F(X11Run, RendererAsksForNoVsync) {
    // The second frame fails, so the program ends by itself after one frame.
    const ProgramFault fault{"SDL_RenderCopy", 2, "CSDL::RenderCopy"};
    Process program(ProgramCommand(), WithFault(Environment(), fault));
    ExpectFailureLine(program, fault);
    ExpectNoVsync(program);
}

}  // namespace
