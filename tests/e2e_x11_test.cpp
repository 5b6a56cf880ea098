// The real program in a real X11 window, on an Xvfb server of the test's own.
#include "Process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// Xlib's macros (None, Bool, Status) clash with GoogleTest's names: include it last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

// An Xvfb server that picks a free display number itself and reports it on a
// pipe, so that tests running in parallel never race for one.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[32] = {};
        std::size_t used = 0;
        ssize_t n;
        while (used + 1 < sizeof buffer &&
               (n = read(fds[0], buffer + used, sizeof buffer - 1 - used)) > 0) {
            used += static_cast<std::size_t>(n);
            if (std::memchr(buffer, '\n', used)) break;
        }
        close(fds[0]);
        int number = -1;
        if (std::sscanf(buffer, "%d", &number) == 1 && number >= 0) {
            char name[16];
            std::snprintf(name, sizeof name, ":%d", number);
            name_ = name;
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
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
        program = std::make_unique<Process>(std::vector<std::string>{ProgramPath()},
                                            Process::Environment{{"DISPLAY", server.Name()}});
        window = FindWindow("Reaction/Diffusion", 60s);
        ASSERT_NE(window, 0u) << "no window titled Reaction/Diffusion appeared\n"
                              << program->Output() << program->Errors();
    }
    void TearDown() override {
        program.reset();
        if (display) XCloseDisplay(display);
    }

    // The viewable top-level window with this title, or 0 after the timeout.
    Window FindWindow(const std::string& title, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            Window found = 0;
            if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
                for (unsigned i = 0; i < count && !found; ++i) {
                    char* name = nullptr;
                    XWindowAttributes attributes;
                    if (XFetchName(display, children[i], &name) && name) {
                        if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
                            attributes.map_state == IsViewable) {
                            found = children[i];
                        }
                        XFree(name);
                    }
                }
                if (children) XFree(children);
            }
            if (found) return found;
            if (program->HasExited()) return 0;  // it died instead
            std::this_thread::sleep_for(20ms);
        }
        return 0;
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

}  // namespace
