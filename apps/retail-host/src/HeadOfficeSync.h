#pragma once
// The changes a branch sharing cards keeps for head office (see
// QelMCardManage/HeadOfficeQueue.h and HeadOfficeSender.h), sent when the
// program starts and on the "sync" command, and what became of them told in
// the user's language.
#include <ostream>

namespace retailhost {

class HeadOfficeSync {
public:
    // Sends what waits; says so only when something waited. Nothing away
    // from a branch sharing cards.
    static void afterLogin(std::ostream& out);
    // The sync command: sends what waits and always says how it stands.
    // 0 when nothing waits afterwards, 1 otherwise.
    static int command(std::ostream& out);
};

}  // namespace retailhost
