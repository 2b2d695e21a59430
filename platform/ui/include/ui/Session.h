#pragma once
// A test's hold on the forms runtime: a fresh application state, virtual
// time from 2024-01-01 09:00 and a script driver. Forms shown modally take
// the script's commands in a nested loop; when the script ends while a modal
// form or a dialog still waits, ScriptFailure says which.
//
//   ui::Session s(R"(
//       click cmdAdd
//       set txtName "Apple"
//       click cmdOK
//       expect dialog "Save the record?"
//       answer Yes
//   )");
//   auto f = std::make_shared<ListForm>();
//   f->show(ui::vbModal);          // returns when the script closes it
//   EXPECT_EQ(s.dialogs().size(), 1u);
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Application.h"
#include "ui/ScriptDriver.h"

namespace vb {
class Clock;
}

namespace ui {

class Session {
public:
    explicit Session(std::string_view script = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Adds commands at the end of the script.
    void script(std::string_view more);
    // Adds commands and runs the script to its end at the top level.
    void run(std::string_view more = {});
    bool finished() const { return driver_.remaining() == 0; }
    size_t remaining() const { return driver_.remaining(); }

    const std::vector<DialogRecord>& dialogs() const { return app().dialogLog(); }
    const std::vector<Printout>& printouts() const { return app().printouts(); }
    // What "read" and "show" printed.
    std::string transcript() const { return driver_.transcript(); }
    void advance(double milliseconds) { app().advanceClock(milliseconds); }

private:
    ScriptDriver driver_;
    std::unique_ptr<struct SessionClock> clock_;
};

}  // namespace ui
