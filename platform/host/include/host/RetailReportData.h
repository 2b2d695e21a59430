#pragma once
// The retail report-data service ("QelMRetailRpt.GLData", also
// "ZarMRetailRpt.GLData"): the rows of a retail report of the login's
// account set, as a recordset detached from its connection.
//
//   auto data = automation::CreateObject("ZarMRetailRpt.GLData");
//   data->let("RptID", 10805);
//   Variant filter(dictionary);                 // the report's filter keys
//   Variant rows = data->call("GetRptData", propsString, automation::byRef(filter));
//
// The nine retail reports are answered (their fields and filter keys are
// listed in RetailReportQueries.h); any other id raises an error that
// names it. Every filter value reaches the SQL as a bound
// parameter; a date that is no date, a number that is no number raise an
// error naming the key. Data rights of 10601, 10802, 10805, 10808 and 10809 are those of
// the login's user, read from the account set; the filter's
// "DataRightWhere" text is never run as SQL. Errors: -7000 with the source
// "QelMRetailRpt.GLData.GetRptData" and the cause's text.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"

namespace ado {
class Recordset;
}

namespace host {

class RetailReportData : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    int32_t rptID() const { return rptId_; }
    void setRptID(int32_t id) { rptId_ = id; }
    // The filter is handed back unchanged.
    std::shared_ptr<ado::Recordset> getRptData(const std::string& loginProperties,
                                               std::shared_ptr<lumo::Dictionary>& filter);

private:
    automation::Variant getRptDataLate(const std::string& loginProperties, automation::Variant& filter);
    int32_t rptId_ = 0;
};

void registerRetailReportData();

}  // namespace host
