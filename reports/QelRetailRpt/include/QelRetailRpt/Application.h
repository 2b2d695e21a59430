#pragma once
// The report runner that the host's report viewer drives: one report at a
// time, by report id. The retail runner ("QelRetailRpt.Application") runs
// the retail catalogue; the member library's runner ("QelVipRpt.Application")
// is this class over the member catalogue (ReportClasses.h), which has no
// drill-down.
//
//   auto app = automation::CreateObject("QelRetailRpt.Application");
//   app->let("RptID", 10801);
//   app->call("ShowFilter", true);      // the report's filter form, modal
//   app->call("GetReportData");          // the progress window; the rows
//   if (app->get("Result").toObject()->get("Item", "OK").toBool()) {
//       auto rs = app->get("rs");        // Header, Title, Property beside it
//       auto detail = app->call("GetDetailReport", 3);   // a second runner, or Nothing
//   }
//
// No member raises to the viewer: every outcome is in Result ("OK",
// "Error"). A filter form that is refused shows its text (XWF.Alert); a
// failed drill-down shows its text in a message box titled "信息提示". The
// runner hands out its own objects, not copies.
#include <cstdint>
#include <memory>
#include <string>

#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace QelRetailRpt {

class Bar;
class IQueryReport;
struct ReportCatalogue;

class Application : public automation::Object {
public:
    Application();  // the retail catalogue
    explicit Application(const ReportCatalogue& catalogue);
    ~Application() override;
    const automation::ClassInfo& classInfo() const override;

    void setExtFirter(const std::string&) {}
    // A second runner holding the detail of the row `lRow` records after the
    // first, or nullptr (a total row, a failure: shown to the user; a
    // catalogue without drill-down: nullptr for every row, nothing shown).
    std::shared_ptr<Application> getDetailReport(int32_t lRow);
    void getReportData();
    void refresh();
    void showFilter(bool bShowFilter = false);

    std::shared_ptr<lumo::Dictionary> filter() const { return filter_; }
    void setFilter(std::shared_ptr<lumo::Dictionary> filter);
    std::shared_ptr<lumo::Vector> header() const { return header_; }
    std::shared_ptr<lumo::Dictionary> property() const { return property_; }
    std::shared_ptr<lumo::Dictionary> result() const { return result_; }
    int32_t rptID() const { return rptId_; }
    void setRptID(int32_t id) { rptId_ = id; }
    std::shared_ptr<ado::Recordset> rs() const { return rs_; }
    std::shared_ptr<lumo::Vector> title() const { return title_; }

private:
    void createReport();
    void onActive();
    automation::Variant showFilterLate(automation::Variant& bShowFilter);
    automation::ObjectPtr getDetailReportLate(int32_t lRow);
    void setFilterLate(const automation::Variant& filter);

    const ReportCatalogue* catalogue_;
    int32_t rptId_ = 0;
    std::shared_ptr<lumo::Dictionary> filter_;
    std::shared_ptr<lumo::Dictionary> result_;
    std::shared_ptr<lumo::Dictionary> property_;
    std::shared_ptr<lumo::Vector> header_;
    std::shared_ptr<lumo::Vector> title_;
    std::shared_ptr<ado::Recordset> rs_;
    std::shared_ptr<IQueryReport> report_;
    std::shared_ptr<Bar> progBar_;
};

}  // namespace QelRetailRpt
