#pragma once
// The one base of the report classes of both report libraries (the retail
// reports here, the member reports of QelVipRpt). A report is a row: its id,
// the data service that gives its rows, its library's helper module, its
// properties, its fixed columns and whether its title carries the period.
// The base runs it as the runner asks (IQueryReport.h); a report class adds
// only what its row cannot say (columns chosen by the filter, data rights
// put into the filter, a filter value moved for the call, columns the rows
// bring).
//
//   const QueryReportDefinition kJournal{10801, "QelMRetailRpt.GLData", retailModule(),
//                                        kJournalProperties, kJournalColumns};
//   class Rpt10801 : public QueryReport {
//   public:
//       Rpt10801() : QueryReport(kJournal) {}
//   protected:
//       void afterFetch(ado::Recordset& rows) override { ... declare(column) ... }
//   };
//
// A run never raises: no filter, or a grouping the report does not know,
// ends in "OK" False with an empty "Error" and no data call; any failure in
// "OK" False with the failure told by its cause (host::toldFailure: a shop
// another writer holds is busy). The progress window is unloaded
// on every path and the header vector let go.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "QelRetailRpt/IQueryReport.h"
#include "automation/ClassInfo.h"

namespace QelRetailRpt {

// One column: caption (with its closing "$"), format code, field, shown,
// the caption of a second header line.
struct RptColumn {
    const char* caption;
    const char* type;
    const char* field;
    bool visible = true;
    const char* headSecond = "";
};

// One report property: its key and value, written in table order (a text
// in the user's language).
struct RptPropertyRow {
    const char* key;
    automation::Variant value;
};

// One table under data rights: its name, its alias in the service's SQL,
// the item class whose rights it carries.
struct RptRightsTable {
    const char* table;
    const char* alias;
    const char* itemClass;
};

// What a report library's helper module gives its reports: the header
// vector the columns go to, the declaration of a column (in the user's
// language), the filter's title lines, the language of a text and the login
// properties string; and the source of the reports' own errors.
struct ReportModule {
    void (*setHeaderVector)(std::shared_ptr<lumo::Vector> header);
    void (*declareColumn)(const RptColumn& column);
    std::shared_ptr<lumo::Vector> (*buildFilterTitle)(const std::shared_ptr<lumo::Dictionary>& filter,
                                                      std::shared_ptr<lumo::Dictionary>& property);
    std::string (*langText)(std::string_view text);
    std::string (*propsString)();
    const char* errorSource;
};

// The retail reports' helper module (modRptFunctions, RptModule).
const ReportModule& retailModule();

struct QueryReportDefinition {
    int32_t rptId;
    const char* dataService;  // the programmatic identifier of the report-data service
    const ReportModule& module;
    std::span<const RptPropertyRow> properties;
    std::span<const RptColumn> columns;  // the fixed columns, in order
    bool periodInTitle = true;           // the title object carries BDate and EDate
    // The tables whose data-rights condition goes into the filter's
    // "DataRightWhere" before the data call (the service applies the
    // login's rights itself and never runs that text).
    std::span<const RptRightsTable> rightsTables = {};
    // Without a filter the run ends at once, before any column; a report
    // whose first step reads the filter (its columns chosen by it) or that
    // declares its columns first ends in that step's error instead.
    bool refusesWithoutFilter = true;
    // `rs` answers the rows of the last run (the member reports); the retail
    // reports hand their rows only to the runner and `rs` stays Nothing.
    bool keepsRows = false;
};

class QueryReport : public automation::Object, public IQueryReport {
public:
    explicit QueryReport(const QueryReportDefinition& definition) : definition_(definition) {}
    ~QueryReport() override;
    const automation::ClassInfo& classInfo() const override;

    void builtRptTitleObject(std::shared_ptr<lumo::Dictionary>& dctResult, std::shared_ptr<lumo::Vector>& dctTitle,
                             std::shared_ptr<lumo::Dictionary>& dctProperty) override;
    void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<Bar>& bar,
                    std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) final;
    void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) final;
    std::shared_ptr<lumo::Dictionary> filter() const override { return filter_; }
    void setFilter(std::shared_ptr<lumo::Dictionary> filter) override { filter_ = std::move(filter); }
    std::shared_ptr<ado::Recordset> rs() const override { return rs_; }
    int32_t rptID() const { return definition_.rptId; }

protected:
    // Declares the columns into the header vector: the row's fixed columns
    // unless the report chooses them; false for a grouping the report does
    // not know (the run is refused without a word).
    virtual bool declareColumns();
    // Before the data call: what the report puts into the filter for the
    // service; the row's data-rights condition unless overridden.
    virtual void beforeFetch();
    // The data call; a report that changes the filter for it overrides this.
    virtual void fetch(const std::shared_ptr<Bar>& bar, std::shared_ptr<ado::Recordset>& rs) { fetchRows(bar, rs); }
    // After the data call, the header vector still set: columns the rows bring.
    virtual void afterFetch(ado::Recordset&) {}

    // Asks the row's service for the rows: the bar shows the wait message,
    // `rs` gets the rows and the filter becomes the dictionary the service
    // hands back.
    void fetchRows(const std::shared_ptr<Bar>& bar, std::shared_ptr<ado::Recordset>& rs);
    // Declares one column, or several in order, into the header vector.
    void declare(const RptColumn& column) const { definition_.module.declareColumn(column); }
    void declare(std::span<const RptColumn> columns) const;
    // The filter's value of `key`, `fallback` when absent; its text (empty
    // for Null). Error 91 without a filter.
    automation::Variant filterValue(const char* key, const automation::Variant& fallback) const;
    std::string filterText(const char* key, const char* fallback = "") const;
    // The filter's date under `key` as "yyyy-mm-dd", for the SQL text of a
    // report's own query: a value that is no date raises an error naming
    // the key, so that only a date enters the text. `laterDays` moves the
    // day on (1: the day after, the end of a period of whole days).
    std::string filterDay(const char* key, int laterDays = 0) const;
    const QueryReportDefinition& definition() const { return definition_; }

private:
    automation::Variant getRptListLate(automation::Variant& header, automation::Variant& bar, automation::Variant& rs,
                                       automation::Variant& result);
    void builtLate(automation::Variant& result, automation::Variant& title, automation::Variant& property);
    automation::Variant setRptPropertyLate(automation::Variant& property);
    automation::ObjectPtr filterLate() const { return filter_; }
    void setFilterLate(const automation::Variant& filter);
    automation::ObjectPtr rsLate() const { return rs_; }
    void refuse(const std::shared_ptr<Bar>& bar, lumo::Dictionary& result) const;

    const QueryReportDefinition& definition_;
    std::shared_ptr<lumo::Dictionary> filter_;
    std::shared_ptr<ado::Recordset> rs_;
};

}  // namespace QelRetailRpt
