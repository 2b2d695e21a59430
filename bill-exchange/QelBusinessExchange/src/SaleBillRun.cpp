#include "SaleBillRun.h"

#include <vector>

#include "BillGrouping.h"
#include "SaleBillWriter.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "modPublic.h"

namespace QelBusinessExchange {

SaleBillRun::SaleBillRun(std::string props, PosRange range, SaleBillChoices choices, bool refuseShortage)
    : props_(std::move(props)), range_(std::move(range)), choices_(choices), refuseShortage_(refuseShortage) {}

void SaleBillRun::run(RunCount& count, const FailureReport& onFailure, const WrittenReport& onWritten) {
    // The run's own connection groups the range's POS rows into tickets once
    // and answers each day from them; it only reads.
    auto reader = host::AccountSet::open(props_);
    host::runSql(*reader, PosSelection::collectTickets(range_));
    std::vector<std::string> days;
    for (auto rs = host::lastResultRecordset(reader, PosSelection::ticketDays()); !rs->eof(); rs->moveNext())
        days.push_back(textOf(rs->value("FDate")));
    count.foundRows = !days.empty();
    SaleBillWriter writer(props_, refuseShortage_);
    for (const auto& day : days) {
        std::vector<PosTicket> tickets;
        for (auto rs = host::lastResultRecordset(reader, PosSelection::ticketsOfDay(day)); !rs->eof(); rs->moveNext()) {
            PosTicket t;
            t.FDate = day;
            t.FPosNo = textOf(rs->value("FPosNo"));
            t.FFlowNo = textOf(rs->value("FFlowNo"));
            t.FInOut = static_cast<int16_t>(longOf(rs->value("FInOut")));
            t.FRows = longOf(rs->value("FRows"));
            tickets.push_back(std::move(t));
        }
        auto heads = BuildSaleBillHeads(tickets, choices_);
        std::size_t next = 0;
        for (std::size_t h = 0; h < heads.size(); ++h) {
            std::vector<std::string> flows;
            while (next < tickets.size() && tickets[next].FBillIndex == static_cast<int32_t>(h + 1))
                flows.push_back(tickets[next++].FFlowNo);
            try {
                writer.write(heads[h], flows);
                ++count.written;
            } catch (...) {
                auto error = automation::TrapError();
                ++count.failed;
                if (onFailure) onFailure(heads[h], error.description);
                continue;
            }
            if (onWritten) onWritten(heads[h]);
        }
    }
}

}  // namespace QelBusinessExchange
