#pragma once
// For tests: runs an action of the test's at the moment the host's notice
// service is about to show a notice that begins with a given text, before it
// is shown: the server stopped while the clerk reads the question, the
// connection broken as a save is told. Once; every notice then goes on to
// the presenter that was in place, which comes back when the object ends.
//
//   testsupport::ActionAtNotice stop("是否确认【会员卡充值】", [&] { server.stop(); });
//   ... the script answers the question ...
//   EXPECT_TRUE(stop.done());
#include <functional>
#include <memory>
#include <string>

#include "host/NoticeGlobal.h"

namespace testsupport {

class ActionAtNotice {
public:
    ActionAtNotice(std::string textStart, std::function<void()> action);
    ~ActionAtNotice();
    ActionAtNotice(const ActionAtNotice&) = delete;
    ActionAtNotice& operator=(const ActionAtNotice&) = delete;

    bool done() const { return *done_; }

private:
    host::NoticePresenter earlier_;
    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
};

}  // namespace testsupport
