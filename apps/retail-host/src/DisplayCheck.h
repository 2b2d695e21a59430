#pragma once
// Whether the display the environment names answers, asked before the
// windows' toolkit starts (which ends the process when it cannot reach its
// display): the X server of DISPLAY (its local socket, or its TCP port on
// another host), the Wayland compositor's socket of WAYLAND_DISPLAY, or a
// platform of QT_QPA_PLATFORM that needs no display server (offscreen).
#include <string>

namespace retailhost {

struct DisplayCheck {
    // A display is named at all (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM).
    bool named = false;
    // It answers: a connection to it was accepted.
    bool answers = false;
    // The display as the environment names it, for a message (":99").
    std::string name;

    // Asks the displays the environment names now; waits at most about two
    // seconds for a display on another host.
    static DisplayCheck ofEnvironment();
};

}  // namespace retailhost
