#pragma once
// The card desk's member-record approval (QelCardManage.Application,
// ShowForm 3), which no console function opens: menu entry "approval"
// after login, or `retail-host run approval --script FILE`.
#include <ostream>
#include <string>

#include "FormRun.h"
#include "Prompter.h"

namespace retailhost {

class ApprovalScreen {
public:
    static constexpr const char* RunName = "approval";
    static constexpr const char* Title = "会员档案审核";

    static FormRun::Ran runInTerminal(Prompter& prompter);
    static int runWithScript(const std::string& script, std::ostream& out);
};

}  // namespace retailhost
