#include "PayNote.h"

#include "PosSelection.h"
#include "sqldb/Text.h"

namespace QelBusinessExchange {

namespace {

constexpr std::size_t kWayLength = 100;      // one way's part
constexpr std::size_t kSummaryLength = 255;  // the whole summary

}  // namespace

std::string PayNote::queryText(int16_t rob, std::size_t ticketSlots) {
    std::string slots = "?";
    for (std::size_t i = 1; i < ticketSlots; ++i) slots += ",?";
    const std::string robText = std::to_string(rob);
    return "Select B.FPayName + ':' + Cast(Convert(Decimal(18,2),A.FAmount) As nvarchar(20)) As FPayNote\r\n"
           "From (Select P.FPayWay,Sum(P.FPayAmount) As FAmount From T_Pos_PayList P\r\n"
           "Where P.FFlowNo In(" +
           slots +
           ")\r\n"
           // A ticket belongs to the bill when it has rows of the bill's direction.
           "And Exists(Select 1 From T_Pos_SaleList S Where S.FFlowNo=P.FFlowNo And " +
           PosSelection::direction("S") + "=" + robText +
           ")\r\n"
           "Group By P.FPayWay) A\r\n"
           "Left Join T_Pos_PaymentType B On A.FPayWay=B.FPayWay\r\n"
           "Order By A.FPayWay";
}

std::string PayNote::compose(const std::vector<sqldb::Value>& notes) {
    std::string summary;
    for (const auto& note : notes) {
        // A way without a name or amount makes the whole summary unknown.
        if (note.isNull()) return {};
        const std::string text = note.toText();
        if (!summary.empty()) summary += ',';
        summary += sqldb::leftByDeclaredLength(text, kWayLength, true);
        summary = std::string(sqldb::leftByDeclaredLength(summary, kSummaryLength, true));
    }
    return summary;
}

std::string PayNote::explanation(const std::string& head, const std::string& summary) {
    return summary.empty() ? head : head + " " + summary;
}

}  // namespace QelBusinessExchange
