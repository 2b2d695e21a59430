#pragma once
// A throwaway X server for tests that use the windows as a person does:
// Xvfb on a display it chooses itself (-displayfd: other test programs run
// theirs at the same time), with no window manager (as a till runs) and no
// TCP port. It starts on first use, once per test program, and names itself
// in DISPLAY; it ends with the program, however the program ends (it is the
// program's child and gets SIGTERM when its parent dies).
//
//     realdisplay::XServer::shared();   // before Qt opens its connection
//
// Starting throws std::runtime_error with the server's output when Xvfb is
// missing (tools/setup installs it) or does not come up.
#include <sys/types.h>

#include <string>

namespace realdisplay {

class XServer {
public:
    static XServer& shared();
    // ":N", as DISPLAY names it.
    const std::string& display() const { return display_; }
    // The screen's size in pixels.
    static constexpr int Width = 1280, Height = 1024;

private:
    XServer();
    std::string display_;
    pid_t pid_ = -1;
};

}  // namespace realdisplay
