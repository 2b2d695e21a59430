#pragma once
// Top-ups and awards a branch sharing cards kept while head office was away,
// that head office applied to a card taken out of use meanwhile (reported
// lost, voided): the money or the points are on a card no window uses, and a
// clerk moves them. Head office names each in its own T_Pos_OutOfUseLanding
// when it applies the change (CardStatus.h); the branch that made it copies
// its own rows in at `sync` and the start, and says so.
//
// `retail-host out-of-use` lists every branch's that still stands, as the
// cards are now (head office's, at a branch sharing cards): a landing on a
// card in use again (restored), or on a card changed for one in use (the
// change took the money and points along), is spendable and left out; what
// remains is moved to a card in use by `move`, at head office, journaled on
// both cards under one operation, once.
//
//   auto brought = QelMCardManage::OutOfUseLandings::bringIn();   // after the queue went
//   for (const auto& landing : brought.landings) out << OutOfUseLandings::describe(landing);
//   auto now = QelMCardManage::OutOfUseLandings::standing();        // what is still out of use
//   auto moved = QelMCardManage::OutOfUseLandings::move("8800000048", "8800000049");
#include <string>
#include <vector>

namespace ado {
class Connection;
}

namespace QelMCardManage {

class HeadOfficeSession;

class OutOfUseLandings {
public:
    struct Landing {
        std::string operationId;
        std::string card;
        std::string status;          // the card's status code when the change landed
        std::string amount;          // "100.00", "" for an award
        std::string points;          // "12.00", "" for a top-up
        std::string when;            // the change's time at the branch, "yyyy-mm-dd hh:mi:ss"
        std::string branch;          // the branch number
        std::string statusNow = {};  // the card's status code now (standing)
    };
    struct Result {
        std::vector<Landing> landings;  // copied in now, still on a card out of use
        std::string failure;            // why head office could not be read or the shop written
    };

    // At a branch sharing cards: head office's rows of this installation's
    // operations that the shop lacks, copied in (one transaction), and the
    // shop's rows of them kept as head office's stand: one moved since, or
    // carried to a new card by a change of card, names that card and
    // operation (FMovedTo, FMoveOperationID), so that the shop's own list
    // holds only what still waits while head office is away. `landings`: the
    // rows copied in now whose money or points still wait on a card out of
    // use. Raises nothing; nothing elsewhere.
    static Result bringIn();
    // The same on the connection of one sync's steps (HeadOfficeSession.h).
    static Result bringIn(HeadOfficeSession& session);
    // The account set's rows, newest first. Raises the database's error.
    static std::vector<Landing> list(ado::Connection& accountSet);
    // One line in the user's language: the card and its status, the amount
    // or the points, when and at which branch.
    static std::string describe(const Landing& landing);

    struct Standing {
        std::vector<Landing> landings;  // still out of use, newest first, with the cards' status now
        std::string failure;            // why head office could not be read: the shop's own rows then
    };
    // The landings not moved and not spendable again, every branch's, as
    // head office holds them at a branch sharing cards (the shop's own rows
    // and copies of the cards where it does not answer, failure saying so),
    // as the account set holds them elsewhere. Raises the account set's error.
    static Standing standing();
    // One line in the user's language: what landed where, the card's status
    // now, and the road that moves it.
    static std::string describeStanding(const Landing& landing);

    struct Moved {
        std::string operationId;
        std::string amount;            // "60.00"
        std::string points;            // "0.00"
        std::string failure;           // a save at the shop that did not follow head office's ("" when it did)
        std::string fromName, toName;  // the members of the two cards
    };
    // Moves what landed on the card `from` (out of use) and was not moved
    // yet to the card `to` (in use, of a type that takes it), in one
    // transaction of head office's at a branch sharing cards (of the account
    // set's elsewhere), journaled on both cards under a new operation, with
    // its log row; the branch then copies the operation in. Raises, in the
    // clerk's words, what refuses it (nothing left, a card that may not give
    // or take it, money that a change of card took along to the card it
    // names, head office away); a refusal of the move's own check as
    // ado::err::ValueRefused, its words the whole cause.
    static Moved move(const std::string& from, const std::string& to);
};

}  // namespace QelMCardManage
