#pragma once
// Top-ups and awards a branch sharing cards kept while head office was away,
// that head office applied to a card taken out of use meanwhile (reported
// lost, voided): the money or the points are on a card no window uses, and a
// clerk refunds or moves them. Head office names each in its own
// T_Pos_OutOfUseLanding when it applies the change (CardStatus.h); the
// branch that made it copies its own rows in at `sync` and the start, and
// says so; `retail-host out-of-use` lists the account set's rows (at head
// office, every branch's).
//
//   auto brought = QelMCardManage::OutOfUseLandings::bringIn();   // after the queue went
//   for (const auto& landing : brought.landings) out << OutOfUseLandings::describe(landing);
//   auto all = QelMCardManage::OutOfUseLandings::list(*accountSet);
#include <string>
#include <vector>

namespace ado {
class Connection;
}

namespace QelMCardManage {

class OutOfUseLandings {
public:
    struct Landing {
        std::string operationId;
        std::string card;
        std::string status;  // the card's status code when the change landed
        std::string amount;  // "100.00", "" for an award
        std::string points;  // "12.00", "" for a top-up
        std::string when;    // the change's time at the branch, "yyyy-mm-dd hh:mi:ss"
        std::string branch;  // the branch number
    };
    struct Result {
        std::vector<Landing> landings;  // copied in now
        std::string failure;            // why head office could not be read or the shop written
    };

    // At a branch sharing cards: head office's rows of this installation's
    // operations that the shop lacks, copied in (one transaction). Raises
    // nothing; nothing elsewhere.
    static Result bringIn();
    // The account set's rows, newest first. Raises the database's error.
    static std::vector<Landing> list(ado::Connection& accountSet);
    // One line in the user's language: the card and its status, the amount
    // or the points, when and at which branch.
    static std::string describe(const Landing& landing);
};

}  // namespace QelMCardManage
