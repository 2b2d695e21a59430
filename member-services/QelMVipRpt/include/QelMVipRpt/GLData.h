#pragma once
// GLData ("QelMVipRpt.GLData"): the data of the six member reports. The
// member-report framework creates it, sets RptID and asks GetRptData with
// the login properties string and the report's filter dictionary; it runs
// the report's procedure in the account set (pr_GetReportData10901 ..
// 10906, see schema/MemberReportProcedures.h) and answers its rows as a
// recordset detached from any connection.
//
//   auto data = automation::CreateObject("QelMVipRpt.GLData");
//   data->let("RptID", 10905);
//   auto rows = data->call("GetRptData", GetPropsString(), filter);   // filter: lumo::Dictionary
//
// The filter travels as one text, "$key$value|" for every entry whose value
// is not empty. Report 10901 at a branch that shares stored-value cards
// reads head office, which holds the shared balances. Every failure (the
// procedure's refusal in ReturnMsg, a database error, head office out of
// reach) raises -7000 with the source "ZarMVipRpt.ReportData.GetRptData".
// TransMode 3 (UsesTransaction); no unit of work is marked.
#include <cstdint>
#include <memory>
#include <string>

#include "QelMCardManage/MemberServiceFrame.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Dictionary;
}

namespace QelMVipRpt {

class GLData : public QelMCardManage::MemberServiceFrame {
public:
    GLData();
    const automation::ClassInfo& classInfo() const override;

    std::shared_ptr<ado::Recordset> getRptData(const std::string& loginProperties,
                                               const std::shared_ptr<lumo::Dictionary>& filter);
    int16_t rptID() const { return rptID_; }
    void setRptID(int16_t id) { rptID_ = id; }
    int32_t transMode() const { return 3; }

    // "$key$value|" for every entry whose value is not empty, in the dictionary's order.
    static std::string paraString(const lumo::Dictionary& filter);
    // "pr_GetReportData" + the id for 10901 .. 10906, else "".
    static std::string procedureName(int32_t reportID);

private:
    automation::Variant getRptDataLate(const std::string& loginProperties, automation::Variant& filter);

    int16_t rptID_ = 0;
};

}  // namespace QelMVipRpt
