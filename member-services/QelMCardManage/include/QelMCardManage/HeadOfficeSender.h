#pragma once
// Sends the changes a branch sharing cards keeps for head office (see
// HeadOfficeQueue.h), oldest first, each at most once: head office applies a
// change in one transaction together with its operation identifier, and a
// change leaves the queue only once head office has that identifier.
//
//   auto sent = QelMCardManage::HeadOfficeSender::sendQueue();   // after the commit, never inside a unit
//   if (!sent.failure.empty()) ... sent.waiting ...              // told by the caller
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace ado {
class Connection;
}

namespace QelMCardManage {

class HeadOfficeSender {
public:
    struct Result {
        int32_t sent = 0;         // changes head office took now
        int32_t alreadyHeld = 0;  // changes head office held already (sent by another process or place): left the queue
        int32_t waiting = 0;      // changes still in the queue
        bool counted = true;      // false when the queue could not be read at all (failure says why)
        bool othersSending = false;  // another process of this computer sends them: left to it
        // Why the oldest of them did not go, and each other refusal of head
        // office's ("" when none waits or othersSending).
        std::string failure;
    };

    // Sends what waits, oldest first, each at most once, and stops at the
    // first change head office does not take because it cannot be reached
    // or written. A change head office refuses by its own check (its card
    // gone there, a figure beyond what a card holds) stays waiting, and so
    // does every later change of its cards, which must follow it; the
    // changes of other cards go on: one refusal does not hold the branch's
    // every change for ever. The reason is kept with the change
    // (FLastError) either way. Each change
    // is taken once per call, so a call ends after the changes it found,
    // whatever becomes of them. Shows nothing and raises nothing. While a
    // unit of work of this process holds the account set's write transaction
    // nothing is sent (what it queued is not the shop's until it commits).
    // Away from a branch sharing cards nothing is sent. Another process of
    // this computer sending the shop's queue is left to it, unless
    // `waitForOthers` (the sync command, the start): then this one waits for
    // it to finish and counts (and sends) what is left.
    static Result sendQueue(bool waitForOthers = false);

    // At an installation head office recorded as taken over by another (the
    // old place of a moved shop, BranchInstallation::takenOver): the changes
    // it kept waiting, handed to head office as the branch's, each once, in
    // order; the installation that holds the branch copies them into its
    // journals. Nothing is sent, and failure says why, at an installation
    // that was not taken over. Raises nothing.
    static Result handOver();

private:
    enum class Road { Installation, HandOver };
    // One pass over a shop's queue: each change waiting when it reaches it
    // is taken once, in the order the shop made them, until one does not go.
    HeadOfficeSender(std::shared_ptr<ado::Connection> local, Road road);
    void sendAll(Result& result);
    bool takeNext();
    enum class Sent { Now, Before, No };
    Sent send(std::string& failure);
    // The cards the change taken names (its own and its journal rows').
    std::set<std::string> cardsOfChange();
    // The shop's journal rows of the change just sent, as head office put them.
    void followHeadOffice();
    std::shared_ptr<ado::Connection> openHeadOffice();
    void recordFailure(const std::string& failure);
    static Result sendFrom(Road road, bool waitForOthers);

    std::shared_ptr<ado::Connection> local_;
    Road road_;
    std::shared_ptr<ado::Connection> headOffice_;
    int64_t queueId_ = 0;
    std::string operationId_;
    std::string statements_;
    int64_t operation_ = 0;  // the change's FOperation (a change of card, ...)
    bool refused_ = false;   // the last send failed on head office's own check of the change
};

}  // namespace QelMCardManage
