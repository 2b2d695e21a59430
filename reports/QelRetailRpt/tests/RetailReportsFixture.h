#pragma once
// The fixture of the report classes' tests: the small shop of
// RetailReportsShop.h, a run through the runner with a filter, a stand-in
// data service where a test needs rows the account set cannot give, and
// readers of the header and the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "QelRetailRpt/Application.h"
#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/IQueryReport.h"
#include "QelRetailRpt/ReportClasses.h"
#include "ReportTestShop.h"
#include "RetailReportsShop.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/RetailReportData.h"
#include "modRptFunctions.h"
#include "ui/Application.h"
#include "ui/Session.h"

namespace rpttest {

using automation::Variant;
using QelRetailRpt::Application;
using RptFilterEntries = std::vector<std::pair<const char*, Variant>>;

// A data service that answers fixed SQL (or fails), and counts its calls.
class RetailDataStandIn : public automation::Object {
public:
    // These are static because the registry is given the class and not an object, so a test has no
    // instance to set up. The values carry over from test to test until useStandInService resets
    // them.
    static inline int calls = 0;
    static inline std::string sql;
    static inline bool fail = false;
    const automation::ClassInfo& classInfo() const override {
        // Built once, on the first call, and shared by every instance. The member names registered
        // here are the ones callers use by name, so they must stay as they are even if the C++
        // methods are renamed.
        static const automation::ClassInfo info =
            automation::ClassInfo::build<RetailDataStandIn>("GLData", [](auto& c) {
                c.property("RptID", &RetailDataStandIn::rptID, &RetailDataStandIn::setRptID);
                c.method("GetRptData", &RetailDataStandIn::getRptData);
            });
        return info;
    }
    int32_t rptID() const { return id_; }
    void setRptID(int32_t id) { id_ = id; }
    // Both arguments are ignored: whatever SQL or id the caller passes, the answer is the
    // recordset of the fixed sql. A test of the caller's own SQL therefore cannot use this class.
    automation::ObjectPtr getRptData(const std::string&, Variant&) {
        // Counted before the failure check, so a call that fails also shows up in calls.
        ++calls;
        if (fail) automation::raise(-7000, "QelMRetailRpt.GLData.GetRptData", "数据服务出错");
        return QelRetailRpt::ExecRptSQL(sql);
    }

private:
    int32_t id_ = 0;
};

// GoogleTest builds a new fixture object for each test, so the shop rows are handed over again
// every time and one test's changes to the fixture's members do not reach the next.
class RetailReports : public ::testing::Test {
public:  // the helpers serve free functions of the test files too
    RetailReports() : shop_(rpttest::kRetailReportRows) {}
    ~RetailReports() override { host::registerRetailReportData(); }

    static void useStandInService(std::string sql) {
        RetailDataStandIn::calls = 0;
        RetailDataStandIn::fail = false;
        RetailDataStandIn::sql = std::move(sql);
        automation::Registry::instance().addClass<RetailDataStandIn>("QelMRetailRpt.GLData", {"ZarMRetailRpt.GLData"});
    }
    static std::shared_ptr<lumo::Dictionary> filterOf(const RptFilterEntries& entries, bool period = true) {
        auto d = lumo::Dictionary::create();
        if (period) {
            d->setItem("BDate", "2024-03-01 00:00:00");
            // The end carries a time because a bare date means midnight: ticket L5, sold at 18:00
            // on 2 March, lies before 23:59:59 but after 00:00:00.
            d->setItem("EDate", "2024-03-02 23:59:59");
        }
        // Set after the period, so an entry named BDate or EDate comes later than the default one.
        // With period false and no entries the dictionary stays empty.
        for (auto& [k, v] : entries) d->setItem(k, v);
        return d;
    }
    // The id and the filter must be set before getReportData, which does the work. The period is
    // part of the filter here; a test that needs a filter without it has to build one with
    // filterOf. Success is not checked, so callers look at ok or error first.
    static std::shared_ptr<Application> run(int32_t id, const RptFilterEntries& entries = {}) {
        auto app = std::dynamic_pointer_cast<Application>(automation::CreateObject("QelRetailRpt.Application"));
        app->setRptID(id);
        app->setFilter(filterOf(entries));
        app->getReportData();
        return app;
    }
    static bool ok(const Application& app) { return app.result()->item("OK").toBool(); }
    static std::string error(const Application& app) { return app.result()->item("Error").toString(); }

    // Makes values comparable as text. Empty and null both give "", text is returned unchanged, so
    // a code such as 0101 held as text keeps its zeros, and numbers lose trailing zeros: 18.0
    // gives 18 and 0.85 stays 0.85. %g keeps six significant digits, so 1234567 would read
    // 1.23457e+06; keep expected figures small.
    static std::string cell(const Variant& v) {
        if (v.isEmptyOrNull()) return "";
        if (!v.isNumber()) return v.toString();
        char text[32];
        std::snprintf(text, sizeof text, "%g", v.toDouble());
        return text;
    }
    // The header as "caption|type|field" per column, "*" after a hidden one.
    static std::vector<std::string> columns(const lumo::Vector& header) {
        std::vector<std::string> out;
        // The vector counts from 1, so the last index is count() itself.
        for (int32_t i = 1; i <= header.count(); ++i) {
            auto& c = automation::objectOf(header.item(i));
            std::string text = c.get("Item", "FColCaption").toString() + "|" + c.get("Item", "FColType").toString() +
                               "|" + c.get("Item", "FColName").toString();
            if (c.get("Item", "FVisible").toLong() == 0) text += "*";
            // These two checks apply to every header a test reads through here. EXPECT does not
            // stop the loop, so a column that fails is reported and the full list is still
            // returned.
            EXPECT_EQ(c.get("Item", "FHeadSecond").toString(), "");
            EXPECT_FALSE(c.get("Item", "FForceHide").toBool());
            out.push_back(text);
        }
        return out;
    }
    // Gives the field names alone, in header order. Hidden columns are included without a mark,
    // and the checks made in columns are not made here.
    static std::vector<std::string> fieldsOf(const lumo::Vector& header) {
        std::vector<std::string> out;
        for (int32_t i = 1; i <= header.count(); ++i)
            out.push_back(automation::objectOf(header.item(i)).get("Item", "FColName").toString());
        return out;
    }
    // The rows as the given fields joined by " ".
    static std::vector<std::string> rows(ado::Recordset& rs, std::initializer_list<const char*> fields) {
        std::vector<std::string> out;
        // ADO raises an error when moveFirst is called on an empty recordset, so no rows has to be
        // answered before the loop.
        if (rs.recordCount() == 0) return out;
        // Starts from the first row wherever the cursor stood, so the same recordset can be read
        // again with other fields. It is left at the end afterwards.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            std::string line;
            bool first = true;
            for (const char* f : fields) {
                // An empty value still takes its place: 01, null and 18 give "01  18" with two
                // spaces, which expected strings must repeat.
                line += (first ? "" : " ") + cell(rs.value(f));
                first = false;
            }
            out.push_back(line);
        }
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the session exists before the
    // shop is loaded and is still there while the shop is torn down.
    ui::Session session_;
    rpttest::ReportTestShop shop_;
};

// Runs a report object inside a progress window, as the runner does.
struct DirectRunOutcome {
    // The header, recordset and result exist from the start because getRptList is handed them to
    // fill. Only report is null until runDirectly sets it; it is kept so that a test can go on
    // using the report object after the run.
    std::shared_ptr<lumo::Vector> header = lumo::Vector::create();
    std::shared_ptr<ado::Recordset> rs = std::make_shared<ado::Recordset>();
    std::shared_ptr<lumo::Dictionary> result = lumo::Dictionary::create();
    std::shared_ptr<QelRetailRpt::IQueryReport> report;
};
// The report does its work inside bar->show(), so the filter is set and the handler connected
// before that call. The handler holds out and report by reference, which is sound because show
// blocks until the run is over and both locals live until then. A report that never unloads the
// window would keep the test waiting here.
inline DirectRunOutcome runDirectly(int32_t id, std::shared_ptr<lumo::Dictionary> filter) {
    DirectRunOutcome out;
    auto report = out.report = QelRetailRpt::createReport(id);
    report->setFilter(std::move(filter));
    auto bar = std::make_shared<QelRetailRpt::Bar>();
    bar->events().connect("Active", [&](auto) { report->getRptList(out.header, bar, out.rs, out.result); });
    bar->show();  // returns only when the report unloads the window
    return out;
}

}  // namespace rpttest
