/*
 * Runs a report for a viewer: asks for a filter, creates the report by its id, runs it behind a
 * modal progress window and keeps header, rows, title and properties for reading. The order is
 * report id, filter, then getReportData, which goes through refresh and the bar's "Active" event
 * into onActive, where the report does its work. The steps share one result dictionary: its "OK"
 * lets getReportData start and its "Error" holds the text to show. getDetailReport turns a row of
 * the finished run into a new filter and runs a second runner with it.
 */
#include "QelRetailRpt/Application.h"

#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/IQueryReport.h"
#include "QelRetailRpt/ReportClasses.h"
#include "ReportFilter.h"
#include "RptModule.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/FailureCauses.h"
#include "ui/Dialogs.h"
#include "ui/Screen.h"
#include "ui/Types.h"

namespace QelRetailRpt {

namespace {

// No dictionary, no "OK" entry and a Null "OK" all count as False.
bool isOK(const std::shared_ptr<lumo::Dictionary>& result) {
    automation::Variant ok = result ? result->getValue("OK", false) : automation::Variant(false);
    return !ok.isNull() && ok.toBool();
}

std::string errorOf(const std::shared_ptr<lumo::Dictionary>& result) {
    return result ? result->getValue("Error", std::string()).textOrEmpty() : std::string();
}

void showDrillDownFailure(const std::string& text) { ui::MsgBox(text, ui::vbInformation, GetLangText("信息提示")); }

// A filter value read as a number: absent is the fallback; text that is
// no number is an error of the drill-down.
double numberOf(const lumo::Dictionary& filter, const char* key, const automation::Variant& fallback) {
    // The fallback serves only an absent key: an entry that is there but Empty or Null reads as 0.
    automation::Variant v = filter.getValue(key, fallback);
    return v.isEmptyOrNull() ? 0 : v.toDouble();
}

}  // namespace

Application::Application() : Application(retailCatalogue()) {}

// Only the catalogue's address is kept, so the catalogue must outlive the runner. "OK" starts
// False, so getReportData does nothing until a filter is set or accepted.
Application::Application(const ReportCatalogue& catalogue)
    : catalogue_(&catalogue), result_(lumo::Dictionary::create()), property_(lumo::Dictionary::create()) {
    result_->setItem("OK", false);
    result_->setItem("Error", std::string());
}

Application::~Application() {
    if (progBar_) progBar_->events().disconnectAll();
}

const automation::ClassInfo& Application::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Application>("Application", [](auto& c) {
        c.writeOnly("ExtFirter", &Application::setExtFirter);
        c.method("GetDetailReport", &Application::getDetailReportLate);
        c.method("GetReportData", &Application::getReportData);
        c.method("Refresh", &Application::refresh);
        c.method("ShowFilter", &Application::showFilterLate);
        c.objectProperty("Filter", &Application::filter, &Application::setFilterLate);
        c.property("Header", &Application::header);
        c.property("Property", &Application::property);
        c.property("Result", &Application::result);
        c.property("RptID", &Application::rptID, &Application::setRptID);
        c.property("rs", &Application::rs);
        c.property("Title", &Application::title);
    });
    return info;
}

automation::Variant Application::showFilterLate(automation::Variant& bShowFilter) {
    // A missing, Empty or Null argument means False; toBool sees only a real value.
    showFilter(!bShowFilter.isMissing() && !bShowFilter.isEmptyOrNull() && bShowFilter.toBool());
    return {};
}

void Application::showFilter(bool bShowFilter) {
    auto dispatcher = std::make_unique<ReportFilter>(*catalogue_);
    auto tell = [this] {
        if (!isOK(result_) && !errorOf(result_).empty()) ZarVBF::XWF::global().alert(errorOf(result_));
    };
    try {
        dispatcher->setRptID(automation::Variant(rptId_).toInteger());
        dispatcher->setShowFilter(bShowFilter);
        dispatcher->init();
        result_ = dispatcher->result();
        // A cancelled filter has "OK" False and no "Error": nothing is shown and the earlier
        // filter_ stays, but getReportData will not run on it while "OK" is False.
        if (isOK(result_)) filter_ = dispatcher->filter();
        else tell();
    } catch (...) {
        // A filter that could not be asked for is said as that, not taken
        // for the clerk's Cancel.
        result_ = lumo::Dictionary::create();
        result_->setItem("OK", false);
        result_->setItem("Error", host::toldFailure(automation::TrapError()));
        tell();
    }
    dispatcher.reset();
    // The text has been shown by now; emptying it keeps the next reader of the result from showing
    // it again. "OK" keeps its value.
    result_->setItem("Error", std::string());
}

void Application::setFilterLate(const automation::Variant& filter) {
    // A value that is no object, or an object that is no Dictionary, becomes nullptr, which
    // setFilter answers with "OK" False and a message.
    setFilter(filter.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(filter.toObject()) : nullptr);
}

void Application::setFilter(std::shared_ptr<lumo::Dictionary> filter) {
    filter_ = std::move(filter);
    result_->setItem("OK", filter_ != nullptr);
    result_->setItem("Error", filter_ ? std::string() : GetLangText("请选择过滤条件！"));
}

void Application::createReport() {
    if (auto report = QelRetailRpt::createReport(*catalogue_, rptId_)) report_ = std::move(report);
    if (!report_)
        automation::raise(automation::err::ObjectNotSet, catalogue_->source,
                          GetLangText("没有这个编号的报表：") + std::to_string(rptId_));
    if (!filter_) automation::raise(automation::err::ObjectNotSet, catalogue_->source);
    // The dictionary is shared, not copied, so whoever handed in the filter sees this entry too.
    filter_->setItem("RptID", rptId_);
}

void Application::getReportData() {
    // A failure caught below leaves "OK" False, so calling again does nothing until setFilter or
    // showFilter makes it True.
    if (!isOK(result_)) return;
    try {
        createReport();
        report_->setFilter(filter_);
        // The report needs its filter and properties before refresh, because the whole run happens
        // inside that call. property_ is also where getDetailReport later finds "DetailRptID".
        report_->setRptProperty(property_);
        refresh();
    } catch (...) {
        // The run failed before the report could answer: the viewer shows why
        // instead of "no data".
        const auto error = automation::TrapError();
        result_->setItem("OK", false);
        result_->setItem("Error", host::toldFailure(error));
    }
}

void Application::refresh() {
    // The bar is made and connected once and reused by later runs; a second connection would run
    // the report twice for one showing. The handler holds the runner weakly, since the runner owns
    // the bar and a strong pointer would keep both alive for good.
    if (!progBar_) {
        progBar_ = std::make_shared<Bar>();
        std::weak_ptr<Application> self = this->self<Application>();
        progBar_->events().connect("Active", [self](std::span<automation::Variant>) {
            if (auto me = self.lock()) me->onActive();
        });
    }
    auto bar = progBar_;
    bar->show();
}

void Application::onActive() {
    // The window is modal, so it is unloaded before the error is raised.
    if (!report_) {
        progBar_->unload();
        automation::raise(automation::err::ObjectNotSet, catalogue_->source);
    }
    progBar_->setMsg(GetLangText("正在连接服务器"));
    // Each run starts with new objects, so a refresh does not add its columns to those of the run
    // before.
    title_ = lumo::Vector::create();
    header_ = lumo::Vector::create();
    rs_ = std::make_shared<ado::Recordset>();
    auto report = report_;
    report->getRptList(header_, progBar_, rs_, result_);
    report->builtRptTitleObject(result_, title_, property_);
}

automation::ObjectPtr Application::getDetailReportLate(int32_t lRow) { return getDetailReport(lRow); }

std::shared_ptr<Application> Application::getDetailReport(int32_t lRow) {
    if (!catalogue_->drillDown) return nullptr;
    try {
        auto detail = lumo::Dictionary::create();
        if (!rs_ || !filter_) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.Application");
        // lRow is an offset from the first row: 0 stays on it, 3 reaches the fourth. The move
        // shifts the cursor of the same recordset that rs hands out.
        rs_->moveFirst();
        rs_->move(lRow);
        detail->setItem("BDate", filter_->getValue("BDate"));
        detail->setItem("EDate", filter_->getValue("EDate"));
        // Rows with FSumSort above 100 have no drill-down and end without a message; 100 itself
        // still passes.
        if (rs_->value("FSumSort").toDouble() > 100) return nullptr;
        const automation::Variant detailId = property_->getValue("DetailRptID", 0);
        // A report without a detail report has nothing to drill into.
        if (detailId.isEmptyOrNull() || detailId.toLong() == 0) return nullptr;
        const std::string detailText = detailId.textOrEmpty();
        // The row's item number goes in as both ends of the range, so the detail covers that item
        // alone. The stock range changes its keys on the way, from "BStock" and "EStock" to
        // "BStockNum" and "EStockNum".
        if (detailText == "10801") {
            detail->setItem("BItemNumber", rs_->value("FNumber"));
            detail->setItem("EItemNumber", rs_->value("FNumber"));
            detail->setItem("AuxPropName", rs_->value("FAuxPropName").textOrEmpty());
            if (numberOf(*filter_, "GroupBy", 0) == 1) detail->setItem("BCashier", rs_->value("FID"));
            detail->setItem("BBranchNum", filter_->getValue("BBranchNum"));
            detail->setItem("EBranchNum", filter_->getValue("EBranchNum"));
            detail->setItem("BStockNum", filter_->getValue("BStock"));
            detail->setItem("EStockNum", filter_->getValue("EStock"));
        } else if (detailText == "10802") {
            // With one row per day, the row's day replaces the whole period set above: day D
            // becomes "D 00:00:00" to "D 23:59:59".
            if (numberOf(*filter_, "ShowByDay", std::string("0")) == 1) {
                const std::string day = rs_->value("FOperDate").textOrEmpty();
                detail->setItem("BDate", day + " 00:00:00");
                detail->setItem("EDate", day + " 23:59:59");
            }
            // Only with "GroupBy" 0 is the cashier taken from the row, as both ends of the range;
            // otherwise the cashier range of the current filter is passed on.
            if (numberOf(*filter_, "GroupBy", 0) != 0) {
                detail->setItem("BCashier", filter_->getValue("BCashier").textOrEmpty());
                detail->setItem("ECashier", filter_->getValue("eCASHIER").textOrEmpty());
            } else {
                const std::string cashier = rs_->value("FCashierNumber").textOrEmpty();
                detail->setItem("BCashier", cashier);
                detail->setItem("ECashier", cashier);
            }
        }
        // The detail gets a runner of its own, so this one's rows, header and result stay as they
        // are for the next drill-down.
        auto runner = std::dynamic_pointer_cast<Application>(automation::CreateObject(catalogue_->source));
        if (!runner) automation::raise(automation::err::TypeMismatch, catalogue_->source);
        runner->setRptID(detailId.toLong());
        // setFilter also sets "OK" True, without which getReportData would return at once. The
        // call comes back after the modal progress window has closed, so the result can be read
        // right after it.
        runner->setFilter(detail);
        runner->setExtFirter(detailText);
        runner->getReportData();
        if (isOK(runner->result())) return runner;
        if (!errorOf(runner->result()).empty()) showDrillDownFailure(errorOf(runner->result()));
        else ui::screen()->setMousePointer(0);
        return nullptr;
    } catch (...) {
        showDrillDownFailure(host::toldFailure(automation::TrapError()));
        return nullptr;
    }
}

}  // namespace QelRetailRpt
