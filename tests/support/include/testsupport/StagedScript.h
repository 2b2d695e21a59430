#pragma once
// A driver of the forms that runs script lines with steps of the test's own
// code between them: a racer that drives a window by script, and must meet
// the other racers (RacerMeeting.h) after its window read the record and
// before it saves, or look at how its save ended before it closes the
// window. A step may add further stages, which run after the ones there.
//
//     ui::Session session;                       // a fresh runtime first
//     testsupport::StagedScript clerk;
//     clerk.script("click cmdModify\nset txtName 甲").then([&] { meet(); }).script("click btnOk");
//     ui::app().setDriver(&clerk);               // the session's driver steps aside
//     show the window ...                        // modal windows take the stages' lines
//
// Script lines fail as the session's do (ui::ScriptFailure); a step's
// exception goes to whoever asked the driver for the next command.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/ScriptDriver.h"

namespace testsupport {

class StagedScript : public ui::Driver {
public:
    StagedScript& script(std::string_view lines);
    StagedScript& then(std::function<void()> step);

    bool step() override;
    // Every stage has run.
    bool finished() const;

private:
    struct Stage {
        std::unique_ptr<ui::ScriptDriver> script;  // or
        std::function<void()> code;
    };
    // Stages stay where they are while one of them runs: a line can open a
    // modal window whose loop asks for the next command.
    std::vector<std::unique_ptr<Stage>> stages_;
    size_t next_ = 0;
};

}  // namespace testsupport
