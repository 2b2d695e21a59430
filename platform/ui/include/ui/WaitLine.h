#pragma once
// While it lives, a wait for another writer of a moment or more is told on
// `out` as a line of its own, so that a person at a terminal knows why
// nothing happens (and may stop the wait with an interrupt). The shower in
// place before comes back at its end.
//
//     ui::WaitLine told(std::cout);   // the login, the forms in the terminal
#include <iosfwd>

#include "automation/ClerkStep.h"

namespace ui {

class WaitLine {
public:
    explicit WaitLine(std::ostream& out);
    ~WaitLine();
    WaitLine(const WaitLine&) = delete;
    WaitLine& operator=(const WaitLine&) = delete;

private:
    automation::WaitShower before_;
};

}  // namespace ui
