#pragma once
// What the retail report classes (Rpt10801, Rpt10804, Rpt10805, Rpt10808,
// rpt10809) share: the filter and recordset they hold, the title object,
// the call of the report-data service and the end of a run. A report class
// declares its columns and properties; the base does the rest.
//
//   class Rpt10801 : public RetailQueryReport {
//       void getRptList(...) override {
//           runGuarded(bar, result, [&] {
//               SetHeaderVector(header);
//               declareColumns(kColumns);
//               fetchRows("QelMRetailRpt.GLData", bar, rs);
//           });
//       }
//   };
//
// A run never raises: every failure ends in result "OK" False with the
// error's description, and the progress window is unloaded on every path.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "QelRetailRpt/IQueryReport.h"

namespace QelRetailRpt {

// One fixed column of a report: caption, format code, field, shown.
struct RptColumn {
    const char* caption;
    const char* type;
    const char* field;
    bool visible = true;
};

// One table under data rights: its name, its alias in the service's SQL,
// the item class whose rights it carries.
struct RptRightsTable {
    const char* table;
    const char* alias;
    const char* itemClass;
};

class RetailQueryReport : public automation::Object, public IQueryReport {
public:
    explicit RetailQueryReport(int32_t rptId) : rptId_(rptId) {}
    ~RetailQueryReport() override;
    const automation::ClassInfo& classInfo() const override;

    void builtRptTitleObject(std::shared_ptr<lumo::Dictionary>& dctResult, std::shared_ptr<lumo::Vector>& dctTitle,
                             std::shared_ptr<lumo::Dictionary>& dctProperty) override;
    std::shared_ptr<lumo::Dictionary> filter() const override { return filter_; }
    void setFilter(std::shared_ptr<lumo::Dictionary> filter) override { filter_ = std::move(filter); }
    std::shared_ptr<ado::Recordset> rs() const override { return rs_; }
    int32_t rptID() const { return rptId_; }

protected:
    // Runs `work` and ends the run: "OK" True and an empty "Error" when it
    // returns, "OK" False with the error's description when it raises; the
    // header vector is let go and the window unloaded either way.
    static void runGuarded(const std::shared_ptr<Bar>& bar, std::shared_ptr<lumo::Dictionary>& result,
                           const std::function<void()>& work);
    // A run refused before it started (no filter): "OK" False, "Error"
    // empty, the window unloaded.
    static void refuse(const std::shared_ptr<Bar>& bar, std::shared_ptr<lumo::Dictionary>& result);

    static void declareColumns(std::span<const RptColumn> columns);
    static void declareColumn(const RptColumn& column);
    // Puts the user's data-rights condition over the tables into the
    // filter's "DataRightWhere" (the empty text when rights are not in
    // force). Error 91 without a filter.
    void putDataRightWhere(std::span<const RptRightsTable> tables);
    // Asks the service `progId` for the rows: the bar shows the wait
    // message, `rs` gets the rows and the filter becomes the dictionary the
    // service hands back.
    void fetchRows(const char* progId, const std::shared_ptr<Bar>& bar, std::shared_ptr<ado::Recordset>& rs);
    // The filter's value of `key`, `fallback` when absent. Error 91 without
    // a filter.
    automation::Variant filterValue(const char* key, const automation::Variant& fallback) const;
    // The filter's date under `key` as "yyyy-mm-dd", for the SQL text of a
    // report's own query: a value that is no date raises an error naming
    // the key, so that only a date enters the text. `laterDays` moves the
    // day on (1: the day after, the end of a period of whole days).
    std::string filterDay(const char* key, int laterDays = 0) const;

private:
    automation::Variant getRptListLate(automation::Variant& header, automation::Variant& bar, automation::Variant& rs,
                                       automation::Variant& result);
    void builtLate(automation::Variant& result, automation::Variant& title, automation::Variant& property);
    automation::Variant setRptPropertyLate(automation::Variant& property);
    automation::ObjectPtr filterLate() const { return filter_; }
    void setFilterLate(const automation::Variant& filter);
    automation::ObjectPtr rsLate() const { return rs_; }

    int32_t rptId_;
    std::shared_ptr<lumo::Dictionary> filter_;
    std::shared_ptr<ado::Recordset> rs_;
};

// One report property: its key and value, written in table order.
struct RptPropertyRow {
    const char* key;
    automation::Variant value;
};
void writeRptProperties(lumo::Dictionary& property, std::span<const RptPropertyRow> rows);

}  // namespace QelRetailRpt
