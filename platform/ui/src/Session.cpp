/*
 * Ties a script to the application for one object's lifetime: it resets the application, registers
 * the driver, and run alternates one script line with the pending events until no line is left.
 */
#include "ui/Session.h"

#include "automation/Convert.h"
#include "vb/Clock.h"

namespace ui {

struct SessionClock {
    vb::Clock::Scope scope{automation::makeDate(2024, 1, 1, 9, 0, 0)};
};

Session::Session(std::string_view script) : clock_(std::make_unique<SessionClock>()) {
    app().reset();
    app().setDriver(&driver_);
    driver_.append(script);
}

Session::~Session() {
    app().reset();
    app().setDriver(nullptr);
}

void Session::script(std::string_view more) { driver_.append(more); }

void Session::run(std::string_view more) {
    driver_.append(more);
    while (driver_.step()) app().doEvents();
}

}  // namespace ui
