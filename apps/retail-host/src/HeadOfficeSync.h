#pragma once
// The changes a branch sharing cards keeps for head office (see
// QelMCardManage/HeadOfficeQueue.h and HeadOfficeSender.h), sent when the
// program starts and on the "sync" command, once head office knows this
// installation of the branch (BranchInstallation.h); after which the card
// types and cards head office made that the shop lacks are taken in
// (HeadOfficeCards.h), the shop's own operations that head office holds and
// the shop lacks are copied in (HeadOfficeCopyIn.h), those that landed on a
// card out of use are named (OutOfUseLandings.h) and every copy of a card
// that differs from head office's is brought in line with it
// (HeadOfficeAlignment.h); what became of each told in the user's language.
// A take-over and a hand-over move a branch from one installation to another
// without stranding a change or a journal row (BranchInstallation.h).
#include <ostream>

namespace retailhost {

class Prompter;

class HeadOfficeSync {
public:
    // At a branch sharing cards whose head office is a server that asks for
    // a password libpq's password file does not give: asked once, kept in
    // the process's memory only (ado::rememberServerPassword), where every
    // connection to head office of the run finds it. Nothing is asked when
    // head office answers without one or does not answer at all.
    static void askPassword(Prompter& prompter);
    // Sends what waits and aligns the copies; says so only when something
    // waited or a copy changed. Nothing away from a branch sharing cards.
    static void afterLogin(std::ostream& out);
    // What the sync command does. TakeOver: an administrator's word that
    // this installation replaces the one head office knows for the branch (a
    // moved shop): head office records it, what this place kept waiting
    // goes as the branch's, and the old place's operations head office holds
    // are copied into this place's journals, each named. HandOver: at the
    // old place, taken over, what it kept waiting goes to head office as the
    // branch's, each named, for the place that holds the branch to copy in.
    // The caller has checked the login's right for both.
    enum class Mode { Send, TakeOver, HandOver };

    // The sync command: sends what waits, takes in the card types and cards
    // the shop lacks, copies in its own operations and names those that
    // landed on a card out of use, aligns the copies and always says how it
    // stands; refused by head office, it names each change it keeps waiting
    // and how to send it. 0 when nothing waits afterwards and what head
    // office holds could be taken in and the copies aligned, 1 otherwise.
    // `user`: the administrator of a take-over, kept with it at head office.
    static int command(std::ostream& out, Mode mode = Mode::Send, const std::string& user = {});
};

}  // namespace retailhost
