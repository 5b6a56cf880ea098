#include "VirtualDisplay.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: a server that resets when its last client leaves drops
        // the connections still in their handshake, such as the program's
        // own while a test's short-lived one closes. The screen holds the
        // window at twice its size with a title bar: what lies off screen
        // is never drawn.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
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

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}
