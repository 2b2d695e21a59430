#pragma once
// The changes a branch sharing cards keeps for head office (see
// QelMCardManage/HeadOfficeQueue.h and HeadOfficeSender.h), sent when the
// program starts and on the "sync" command, after which every copy of a card
// that differs from head office's is brought in line with it
// (HeadOfficeAlignment.h); what became of both told in the user's language.
#include <ostream>

namespace retailhost {

class HeadOfficeSync {
public:
    // Sends what waits and aligns the copies; says so only when something
    // waited or a copy changed. Nothing away from a branch sharing cards.
    static void afterLogin(std::ostream& out);
    // The sync command: sends what waits, aligns the copies and always says
    // how it stands. 0 when nothing waits afterwards and the copies could be
    // aligned, 1 otherwise.
    static int command(std::ostream& out);
};

}  // namespace retailhost
