#pragma once
// At a branch sharing cards where head office answers, head office decides a
// money operation of the branch. Head office runs the operation's statements
// (the shop's own, with their checks of the cards' status and of every
// shortfall) inside its own write transaction, which holds head office's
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
//   if (decision.apply(operation)) ...                           // head office's refusal raises
//   host::runSql(*shop, decision.alignment()...)                 // then the branch's statements
//   switch (decision.commit()) ...                               // before the branch commits
//
// Where head office does not answer, or cannot take the operation, or a
// change of one of its cards still waits for head office, it does not
// decide: apply() answers false and says why (failure()).
#include <memory>
#include <string>

#include "QelMCardManage/HeadOfficeAlignment.h"

namespace ado {
class Connection;
}
namespace host {
class WriteTransaction;
}

namespace QelMCardManage {

struct MoneyOperation;

class HeadOfficeDecision {
public:
    enum class Outcome {
        Committed,     // head office holds the operation
        NotCommitted,  // it does not: its COMMIT failed and it said so afterwards
        Unknown,       // its COMMIT broke and head office cannot be asked
    };

    HeadOfficeDecision();
    ~HeadOfficeDecision();
    HeadOfficeDecision(const HeadOfficeDecision&) = delete;
    HeadOfficeDecision& operator=(const HeadOfficeDecision&) = delete;

    // Inside head office's own write transaction: reads the operation's cards
    // as that transaction sees them, then runs the operation's identifier,
    // its statements and the head-office log row of its code. True when head
    // office took them (not committed yet). A refusal of the statements (a
    // card short of money or points, out of use, missing) raises it, with
    // refused() true, and leaves nothing at head office. False, with nothing
    // at head office and the reason in failure(), when head office does not
    // answer, a change of one of the cards waits for it (checked on the
    // shop's account set, inside the caller's write when one is open), or the
    // statements failed there otherwise.
    bool apply(const MoneyOperation& operation);

    bool refused() const { return refused_; }
    // Whether head office answered (a connection was opened), whatever it decided.
    bool answered() const { return answered_; }
    const std::string& failure() const { return failure_; }
    // The statements that put head office's figures, as its transaction read
    // them before the operation, into the shop's copies (HeadOfficeAlignment::to).
    HeadOfficeAlignment alignment() const { return HeadOfficeAlignment::to(figures_); }

    // Commits head office's transaction. When the COMMIT fails, head office
    // is asked on a connection of its own whether it holds the operation; the
    // COMMIT's error is then in failure().
    Outcome commit();

private:
    void close();

    std::shared_ptr<ado::Connection> headOffice_;
    std::unique_ptr<host::WriteTransaction> unit_;
    std::string operationId_;
    HeadOfficeAlignment::CardFigures figures_;
    bool refused_ = false;
    bool answered_ = false;
    std::string failure_;
};

}  // namespace QelMCardManage
