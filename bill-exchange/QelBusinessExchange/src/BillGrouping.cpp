/*
 * Cuts rows into bills in single passes: a new head is added when a bill's limits are reached, and
 * each ticket or row keeps the 1-based number of its head. Sale tickets go straight to heads,
 * while gift redemptions are merged first and then numbered. The builders compare only with the
 * bill being filled, so the order of the input decides the cut.
 */
#include "BillGrouping.h"

#include <map>
#include <tuple>

namespace QelBusinessExchange {

std::vector<SaleBillHead> BuildSaleBillHeads(std::vector<PosTicket>& tickets, const SaleBillChoices& choices) {
    std::vector<SaleBillHead> heads;
    int32_t rows = 0;
    const PosTicket* first = nullptr;
    for (auto& ticket : tickets) {
        // Exactly 500 rows still fit: tickets of 300, 150 and 100 rows give one bill of 450, and
        // the third, which would make 550, opens the next.
        bool newBill = !first || ticket.FPosNo != first->FPosNo || ticket.FDate != first->FDate ||
                       ticket.FInOut != first->FInOut || rows + ticket.FRows > kBillRows;
        if (newBill) {
            first = &ticket;
            rows = 0;
            SaleBillHead head;
            head.FSellWay = ticket.FInOut == -1 ? "B" : "A";
            head.FDate = ticket.FDate;
            head.FROB = ticket.FInOut;
            head.FSupplyID = choices.customerId;
            head.FSaleStyle = choices.saleStyleId;
            head.FCheckerID = choices.billerId;
            head.FCheckDate = ticket.FDate;
            head.FDeptID = choices.departmentId;
            head.FBillerID = choices.billerId;
            head.FEmpID = choices.salesmanId;
            head.FExplanation = "收银机:" + ticket.FPosNo;
            heads.push_back(head);
        }
        rows += ticket.FRows;
        // Taken after the push, so the number is the head's position plus one.
        ticket.FBillIndex = static_cast<int32_t>(heads.size());
    }
    return heads;
}

std::vector<GiftDetailRow> MergeGiftRows(const std::vector<GiftDetailRow>& raw, bool byDay, const std::string& today) {
    std::vector<GiftDetailRow> merged;
    std::map<std::tuple<int32_t, int32_t, int32_t, std::string>, std::size_t> at;
    for (const auto& r : raw) {
        // Without byDay the date part of the key is empty, so redemptions of different days fall
        // together.
        auto key = std::make_tuple(r.FStockID, r.FItemID, r.FAuxPropID, byDay ? r.FDate : std::string());
        auto found = at.find(key);
        if (found != at.end()) {
            // The map holds positions, not pointers, because merged may move its rows as it grows.
            auto& m = merged[found->second];
            m.FFlowID += "," + r.FFlowID;
            m.FAuxQty += r.FAuxQty;
            m.FQty += r.FQty;
            m.FAmount += r.FAmount;
            m.FSecQty += r.FSecQty;
            m.flowCount += r.flowCount;
            continue;
        }
        // Fields that are not summed, such as price and batch number, stay those of the first
        // redemption.
        GiftDetailRow copy = r;
        if (!byDay) copy.FDate = today;
        at.emplace(key, merged.size());
        merged.push_back(copy);
    }
    return merged;
}

std::vector<OtherOutBillHead> BuildGiftBillHeads(std::vector<GiftDetailRow>& rows, bool byDay, int32_t customerId,
                                                 int32_t departmentId) {
    std::vector<OtherOutBillHead> heads;
    int32_t count = 0;
    for (auto& row : rows) {
        if (heads.empty() || (byDay && row.FDate != heads.back().FDate) || count >= kBillRows) {
            OtherOutBillHead head;
            head.FDate = row.FDate;
            head.FCheckDate = row.FDate;
            head.FSupplyID = customerId;
            head.FDeptID = departmentId;
            heads.push_back(head);
            count = 0;
        }
        ++count;
        row.FBillIndex = static_cast<int32_t>(heads.size());
    }
    return heads;
}

}  // namespace QelBusinessExchange
