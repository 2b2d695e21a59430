#pragma once
// Answers every dialog as a clerk who keeps what is on the screen does (OK
// to a notice, No to a question, Cancel where it is offered with Yes and No)
// and keeps what each said: for racers, whose dialogs depend on which of
// them wins, so that no script can expect them line by line. A clerk who
// leaves (leave()) lets what is on the screen go: No where it is offered.
//
//     ui::Session session;
//     auto dialogs = std::make_shared<testsupport::DialogRecorder>();
//     ui::app().setDialogHost(dialogs);
//     ... dialogs->texts() ...
#include <string>
#include <vector>

#include "ui/Dialogs.h"

namespace testsupport {

class DialogRecorder : public ui::DialogHost {
public:
    ui::DialogAnswer show(const ui::DialogRequest& request) override;
    // The text of each dialog shown, in order.
    const std::vector<std::string>& texts() const { return texts_; }
    // From now on a question offering No is answered No.
    void leave() { leaving_ = true; }

private:
    std::vector<std::string> texts_;
    bool leaving_ = false;
};

}  // namespace testsupport
