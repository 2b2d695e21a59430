#include "SaleBillRun.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "BillGrouping.h"
#include "RunStopCause.h"
#include "SaleBillWriter.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/StopRequest.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "modPublic.h"
#include "ui/Texts.h"

namespace QelBusinessExchange {

namespace {

// Bills of a day written in one transaction: enough that a commit's cost is
// shared out, few enough that another writer of the account set waits a
// fraction of a second at most.
constexpr std::size_t kBillsPerCommit = 8;

}  // namespace

void stopRunIfAsked(const RunCount& count) {
    if (!automation::stopRequested()) return;
    automation::stopIfRequested(
        ui::uiText("生成单据中止，共生成 [{}] 张单据，其余的单据没有生成。", {std::to_string(count.written)}));
}

SaleBillRun::SaleBillRun(std::string props, PosRange range, SaleBillChoices choices, bool refuseShortage)
    : props_(std::move(props)), range_(std::move(range)), choices_(choices), refuseShortage_(refuseShortage) {}

void SaleBillRun::run(RunCount& count, const FailureReport& onFailure, const WrittenReport& onWritten) {
    // The run's own connection groups the range's POS rows into tickets once
    // and answers each day from them; it only reads.
    auto reader = host::AccountSet::open(props_);
    host::runSql(*reader, PosSelection::collectTickets(range_));
    std::vector<std::string> days;
    for (auto rs = host::lastResultRecordset(reader, PosSelection::ticketDays()); !rs->eof(); rs->moveNext())
        days.push_back(rs->value("FDate").textOrEmpty());
    SaleBillWriter writer(props_, refuseShortage_);
    std::optional<automation::ErrorState> stop;  // the failure that every later bill would meet
    for (const auto& day : days) {
        std::vector<PosTicket> tickets;
        for (auto rs = host::lastResultRecordset(reader, PosSelection::ticketsOfDay(day)); !rs->eof(); rs->moveNext()) {
            PosTicket t;
            t.FDate = day;
            t.FPosNo = rs->value("FPosNo").textOrEmpty();
            t.FFlowNo = rs->value("FFlowNo").textOrEmpty();
            t.FInOut = static_cast<int16_t>(longOf(rs->value("FInOut")));
            t.FRows = longOf(rs->value("FRows"));
            tickets.push_back(std::move(t));
        }
        // A day whose tickets are all converted has nothing to convert.
        if (!tickets.empty()) count.foundRows = true;
        auto heads = BuildSaleBillHeads(tickets, choices_);
        std::vector<SaleBill> bills(heads.size());
        for (std::size_t h = 0; h < heads.size(); ++h) bills[h].head = std::move(heads[h]);
        for (auto& t : tickets)
            if (t.FBillIndex >= 1 && static_cast<std::size_t>(t.FBillIndex) <= bills.size())
                bills[static_cast<std::size_t>(t.FBillIndex - 1)].flowNos.push_back(std::move(t.FFlowNo));
        for (std::size_t first = 0; first < bills.size(); first += kBillsPerCommit) {
            stopRunIfAsked(count);
            std::span<SaleBill> group(bills.data() + first, std::min(kBillsPerCommit, bills.size() - first));
            writer.writeTogether(
                group,
                [&](const SaleBillHead& head) {
                    ++count.written;
                    if (onWritten) onWritten(head);
                },
                [&](const SaleBillHead& head, const std::string& description) {
                    ++count.failed;
                    if (stop) return;  // the rest of the group met the same
                    automation::ErrorState failure{0, {}, description, {}, 0};
                    if (stopsTheRun(failure)) stop = std::move(failure);
                    else if (onFailure) onFailure(head, description);
                });
            if (stop) {
                count.stopped = true;
                automation::raise(
                    automation::err::InvalidCall, "QelBusinessExchange.WriteSaleBills",
                    ui::uiText("共生成 [{}] 张单据，其余的单据没有生成：", {std::to_string(count.written)}) +
                        host::toldFailure(*stop));
            }
        }
    }
}

}  // namespace QelBusinessExchange
