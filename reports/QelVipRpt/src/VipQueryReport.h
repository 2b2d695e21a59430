#pragma once
// What the member report classes (Rpt10901 to Rpt10906) share: the filter
// and recordset they hold, the call of the member report-data service
// "QelMVipRpt.GLData", the title and the end of a run. A report class gives
// its columns (by grouping where it has one), its properties and whether
// its title carries the period; the base does the rest.
//
// A run never raises: no filter, or a grouping the report does not know,
// ends in "OK" False with an empty "Error" and no data call; an error of
// the service (its procedure's refusal included) in "OK" False with the
// error's text. The progress window is unloaded on every path.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "QelRetailRpt/IQueryReport.h"
#include "automation/ClassInfo.h"

namespace QelVipRpt {

// One column of a member report: caption, second caption, format code,
// field, shown.
struct VipColumn {
    const char* caption;
    const char* type;
    const char* field;
    bool visible = true;
    const char* headSecond = "";
};

// One report property: its key and value, written in table order.
struct VipPropertyRow {
    const char* key;
    automation::Variant value;
};

class VipQueryReport : public automation::Object, public QelRetailRpt::IQueryReport {
public:
    VipQueryReport(int32_t rptId, std::span<const VipPropertyRow> properties, bool periodInTitle);
    ~VipQueryReport() override;
    const automation::ClassInfo& classInfo() const override;

    void builtRptTitleObject(std::shared_ptr<lumo::Dictionary>& dctResult, std::shared_ptr<lumo::Vector>& dctTitle,
                             std::shared_ptr<lumo::Dictionary>& dctProperty) override;
    void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<QelRetailRpt::Bar>& bar,
                    std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) override;
    void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) override;
    std::shared_ptr<lumo::Dictionary> filter() const override { return filter_; }
    void setFilter(std::shared_ptr<lumo::Dictionary> filter) override { filter_ = std::move(filter); }
    std::shared_ptr<ado::Recordset> rs() const override { return rs_; }
    int32_t rptID() const { return rptId_; }

protected:
    // Declares the report's columns with AddHeaderColumn; false for a
    // grouping the report does not know.
    virtual bool declareColumns() = 0;
    // The data call, between the two the report may change the filter.
    virtual void fetch(const std::shared_ptr<QelRetailRpt::Bar>& bar, std::shared_ptr<ado::Recordset>& rs) {
        fetchRows(bar, rs);
    }
    void fetchRows(const std::shared_ptr<QelRetailRpt::Bar>& bar, std::shared_ptr<ado::Recordset>& rs);
    static void declare(std::span<const VipColumn> columns);
    static void declare(const VipColumn& column);
    // The filter's value of `key` as text, `fallback` when absent.
    std::string filterText(const char* key, const char* fallback = "") const;

private:
    automation::Variant getRptListLate(automation::Variant& header, automation::Variant& bar, automation::Variant& rs,
                                       automation::Variant& result);
    void builtLate(automation::Variant& result, automation::Variant& title, automation::Variant& property);
    automation::Variant setRptPropertyLate(automation::Variant& property);
    automation::ObjectPtr filterLate() const { return filter_; }
    void setFilterLate(const automation::Variant& filter);
    automation::ObjectPtr rsLate() const { return rs_; }

    int32_t rptId_;
    std::span<const VipPropertyRow> properties_;
    bool periodInTitle_;
    std::shared_ptr<lumo::Dictionary> filter_;
    std::shared_ptr<ado::Recordset> rs_;
};

void registerRpt10901();
void registerRpt10902();
void registerRpt10903();
void registerRpt10904();
void registerRpt10905();
void registerRpt10906();

}  // namespace QelVipRpt
