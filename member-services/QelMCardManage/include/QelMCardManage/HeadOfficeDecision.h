#pragma once
// At a branch sharing cards where head office answers, head office decides a
// change of the branch's cards: a money operation, a change of card, a
// status change of the card desk. Head office runs the change's statements
// (with their checks of the cards' status, of every shortfall, of what the
// desk read) inside its own write transaction, which holds head office's
// write lock, so that the server serialises the branches: the checks count
// from head office's rows as that transaction sees them. The branch's save
// stands only where head office's does: it runs inside the branch's write
// transaction after head office's statements ran, with the branch's copies
// of the cards first set to head office's figures as head office's
// transaction read them (so the branch's journal rows and copies are head
// office's), and the branch commits only once head office has.
//
//   QelMCardManage::HeadOfficeDecision decision;                 // at a branch sharing cards
//   host::WriteTransaction save(shop);                           // the branch's write first
//   const bool decided = decision.apply(change);                 // head office's refusal raises
//   run(*shop, decision.alignment()...)                          // then the branch's statements
//   if (!decided || decision.commitOrWait(mayWait)) queue...     // before the branch commits
//   save.commit();
//   ...
//   catch: decision.raiseIfRefused(error, source);               // the copies show what it refused against
//          if (decision.takeWhatHeadOfficeHolds()) ...           // head office committed, the branch did not
//
// Where head office does not answer, or cannot take the change, or a change
// of one of its cards still waits for head office, it does not decide:
// apply() answers false and says why (failure()).
#include <memory>
#include <string>
#include <vector>

#include "QelMCardManage/HeadOfficeAlignment.h"
#include "automation/Error.h"
#include "sqldb/Value.h"

namespace ado {
class Connection;
}
namespace host {
class WriteTransaction;
}

namespace QelMCardManage {

struct MoneyOperation;

// What head office runs for a change it decides.
struct HeadOfficeChange {
    // With their checks, which refuse the change by RAISERROR.
    std::string statements;
    // The code of its head-office log row (HeadOfficeOperation; others log nothing).
    int16_t logOperation = -1;
    std::string operationId;
    // The values of the statements' "?" parameters, in order.
    std::vector<sqldb::Value> parameters;
    // The cards it changes: the shop's copies take head office's figures.
    std::vector<std::string> cards;

    // A money operation's: the shop's own batch, whose checks head office runs.
    static HeadOfficeChange of(const MoneyOperation& operation);
};

class HeadOfficeDecision {
public:
    enum class Outcome {
        Committed,     // head office holds the change
        NotCommitted,  // it does not: its COMMIT failed and it said so afterwards
        Unknown,       // its COMMIT broke and head office cannot be asked
    };

    HeadOfficeDecision();
    ~HeadOfficeDecision();
    HeadOfficeDecision(const HeadOfficeDecision&) = delete;
    HeadOfficeDecision& operator=(const HeadOfficeDecision&) = delete;

    // Inside head office's own write transaction: reads the change's cards
    // as that transaction sees them, then runs the change's identifier, its
    // statements and the head-office log row of its code. True when head
    // office took them (not committed yet). A refusal of the statements (a
    // card short of money or points, out of use, missing, changed since the
    // desk read it) raises it, with refused() true, and leaves nothing at
    // head office. False, with nothing at head office and the reason in
    // failure(), when head office does not answer, a change of one of the
    // cards waits for it (checked on the shop's account set, inside the
    // caller's write when one is open), or the statements failed there
    // otherwise.
    bool apply(const HeadOfficeChange& change);

    bool refused() const { return refused_; }
    // Whether head office answered and another writer held it past the
    // lock timeout: it decided nothing, and failure() says it is busy.
    bool busy() const { return busy_; }
    // After apply: raises failure() under `source` where head office was
    // busy. It answered, so it decides, later, what it takes: a change
    // queued past it would skip its checks of the cards.
    void raiseIfBusy(const char* source) const;
    // Whether head office answered (a connection was opened), whatever it decided.
    bool answered() const { return answered_; }
    // Whether head office committed the change in commitOrWait.
    bool committed() const { return committed_; }
    const std::string& failure() const { return failure_; }
    // The statements that put head office's figures into the shop's copies
    // of the change's cards: as head office's transaction read them before
    // the change where it decided (HeadOfficeAlignment::to), as head office
    // gives them where it answered without deciding (HeadOfficeAlignment::of),
    // none where it did not answer.
    HeadOfficeAlignment alignment() const;

    // Commits head office's transaction; when the COMMIT fails, head office
    // is asked on a connection of its own whether it holds the change.
    // Answers whether the shop keeps the change for head office (its queue):
    // false when head office holds it. Raises the COMMIT's error when head
    // office does not hold it, and, when head office cannot be asked, the
    // text that its outcome is not known yet unless the change may wait
    // (mayWait: a change that takes nothing off a card, which the queue
    // applies once), so that the shop commits nothing of it: `sync` takes
    // it from head office if head office has it (HeadOfficeCopyIn.h).
    bool commitOrWait(bool mayWait);

    // After the shop's save failed, in its handler: a refusal of head
    // office's is raised again under `source` once the shop's copies of the
    // cards show what head office refused it against (a copy that cannot be
    // brought in line keeps what it showed: the refusal is what the clerk
    // must hear).
    void raiseIfRefused(const automation::ErrorState& error, const char* source) const;
    // After the shop's save failed: true when head office holds the change
    // all the same (its COMMIT went through and the shop's did not, or an
    // earlier try's did) and the shop holds it now too, copied from head
    // office (HeadOfficeCopyIn::settle, which raises when head office holds
    // it and the copy fails). False where head office was not asked or
    // does not hold it.
    bool takeWhatHeadOfficeHolds() const;

    // The text that a change's outcome at head office is not known yet.
    static std::string outcomeUnknownText();

private:
    Outcome commit();
    void close();

    std::shared_ptr<ado::Connection> headOffice_;
    std::unique_ptr<host::WriteTransaction> unit_;
    std::string operationId_;
    std::vector<std::string> cards_;
    HeadOfficeAlignment::CardFigures figures_;
    bool decided_ = false;
    bool refused_ = false;
    bool busy_ = false;
    bool answered_ = false;
    bool committed_ = false;
    std::string failure_;
};

}  // namespace QelMCardManage
