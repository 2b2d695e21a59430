#pragma once
// At a branch sharing cards: the shop's own operations that head office
// holds and the shop does not. Head office decides a change inside its own
// write and commits before the shop (HeadOfficeDecision.h), so a shop killed,
// or whose COMMIT failed, after head office's, or that could not learn
// whether head office committed, lacks an operation head office has. Such an
// operation is copied in, matched by its identifier, one transaction each:
// its record (T_Pos_VipOperation), its journal rows, head office's log row
// of it, the shop's points totals of its cards, for a change of card the
// member's data on the new card, and the figures and status of its cards,
// so that the shop's journals hold every change of its own as head office
// holds it and its copies of the cards are head office's.
//
//   auto copied = QelMCardManage::HeadOfficeCopyIn::bringIn();        // sync and the start, once the queue went
//   if (QelMCardManage::HeadOfficeCopyIn::settle(id, cards)) ...       // after a save of the shop's failed
//
// A card one of whose changes waits for head office keeps the shop's
// totals, member data and figures (the alignment's rule). Nothing is read or
// written away from a branch sharing cards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ado {
class Connection;
}

namespace QelMCardManage {

class HeadOfficeSession;

class HeadOfficeCopyIn {
public:
    struct Result {
        int32_t copied = 0;                   // operations copied in now
        std::vector<std::string> operations;  // their identifiers, in the order they were copied
        std::vector<std::string> described;   // each card of each, a line in the user's language
        std::string failure;  // why head office could not be read or the shop written ("" when it could)
    };

    // Every operation head office holds under the shop's branch number, made
    // by this installation of the branch or one it took over
    // (BranchInstallation::branchOperations; one recorded before
    // installations were told apart counts as the branch's), that the shop
    // lacks and that left rows there (journal rows, a log row naming it).
    // Raises nothing.
    static Result bringIn();
    // The same on the connection of one sync's steps (HeadOfficeSession.h).
    static Result bringIn(HeadOfficeSession& session);

    // One operation of the shop's, after its save failed: true when head
    // office holds it and the shop holds it now too (copied, with the figures
    // of `cards` besides the operation's own); false when head office does
    // not hold it or cannot be asked. Raises, saying that head office has it
    // and `sync` will copy it, when head office holds it and the copy fails.
    static bool settle(const std::string& operationId, const std::vector<std::string>& cards);

    // One operation of the shop's that head office has just recorded from
    // the queue: where head office put its money or points on other cards
    // than the shop did (a card changed for a new one meanwhile, whose
    // successor took them), the shop's journal rows of it become head
    // office's, and the points totals and figures of both cards follow, so
    // that the shop's journals name the card the change is on. True when
    // the shop's rows changed. Raises what head office and the shop raise.
    static bool follow(const std::shared_ptr<ado::Connection>& headOffice, const std::shared_ptr<ado::Connection>& shop,
                       const std::string& operationId);
};

}  // namespace QelMCardManage
