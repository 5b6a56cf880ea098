#pragma once

#include <sys/types.h>

#include <string>

// An Xvfb server that picks a free display number itself and reports it on a
// pipe, so that tests running in parallel never race for one.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();  // stops the server
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The display name, such as ":3"; empty if the server did not start.
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};
