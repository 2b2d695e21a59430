#pragma once
// A change of a member's data a branch sharing cards kept while head office
// was away replaces at head office only a field nobody changed since the
// branch read it. Where head office's value moved on (its own editor,
// another branch), head office's stays, and head office keeps both in
// T_Pos_MemberDataConflict under the change's operation (MCInfo writes that
// into the change). The branch copies its own rows in at `sync` and the
// start and names each once, as it comes in: the card, the field, both
// values. The card's copy then holds head office's value, until a clerk
// changes it in the card editor.
//
//   auto brought = QelMCardManage::MemberDataConflicts::bringIn();   // after the queue went
//   for (const auto& conflict : brought.conflicts) out << MemberDataConflicts::describe(conflict);
#include <string>
#include <vector>

namespace QelMCardManage {

class HeadOfficeSession;

class MemberDataConflicts {
public:
    struct Conflict {
        std::string operationId;
        std::string card;
        std::string caption;      // the field as the card editor names it
        std::string branchValue;  // what the branch's clerk wrote
        std::string heldValue;    // what head office held and keeps
        std::string when;         // when head office met it, "yyyy-mm-dd hh:mi:ss"
    };
    struct Result {
        std::vector<Conflict> conflicts;  // copied in now
        std::string failure;              // why head office could not be read or the shop written
    };

    // At a branch sharing cards: head office's rows of this installation's
    // operations that the shop lacks, copied in (one transaction). Raises
    // nothing; nothing elsewhere.
    static Result bringIn();
    // The same on the connection of one sync's steps (HeadOfficeSession.h).
    static Result bringIn(HeadOfficeSession& session);
    // One line in the user's language.
    static std::string describe(const Conflict& conflict);
};

}  // namespace QelMCardManage
