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
// The service runs the query that the report registered under its id
// (registerQuery: the retail reports' library registers the nine retail
// reports, each query beside the report's columns); any other id raises an
// error that names it. Every filter value reaches the SQL as a bound
// parameter; a date that is no date, a number that is no number raise an
// error naming the key. Data rights of 10601, 10802, 10805, 10808 and 10809 are those of
// the login's user, read from the account set; the filter's
// "DataRightWhere" text is never run as SQL. Errors: -7000 with the source
// "QelMRetailRpt.GLData.GetRptData" and the cause's text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"
#include "sqldb/Value.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace host {

// A report's SQL with the values of its "?" marks.
struct RetailReportQuery {
    std::string sql;
    std::vector<sqldb::Value> values;
};

// Who asks: the user's id and the item classes under data rights.
struct RetailReportLogin {
    int32_t userId = 0;
    std::vector<int32_t> rightsClasses;
};

// A report's query from its filter, for the login, over the account set;
// raises (-7000) for a filter value of the wrong kind.
using RetailReportQueryBuilder = std::function<RetailReportQuery(
    const lumo::Dictionary& filter, const RetailReportLogin& login, ado::Connection& accountSet)>;

class RetailReportData : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    // The query of a report id; a second registration replaces the first.
    static void registerQuery(int32_t rptId, RetailReportQueryBuilder builder);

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
