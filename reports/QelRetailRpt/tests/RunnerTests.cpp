// The runner, the filter dispatcher and the progress window, over stand-in
// report classes and filter forms registered in the library's tables, on a
// logged-in test shop (the stand-in report reads its rows through the
// host's application connection).
#include <gtest/gtest.h>

#include "QelRetailRpt/Application.h"
#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/IQueryReport.h"
#include "QelRetailRpt/QueryReport.h"
#include "QelRetailRpt/ReportClasses.h"
#include "QelRetailRpt/RptFilterForm.h"
#include "ReportTestShop.h"
#include "ado/ErrorNumbers.h"
#include "automation/ErrorNumberOf.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "frmProgBar.h"
#include "modRptFunctions.h"
#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

using automation::Variant;
using QelRetailRpt::Application;

namespace {

// What the stand-ins saw, for the tests to read.
struct Seen {
    int reportsMade = 0;
    std::vector<std::shared_ptr<lumo::Dictionary>> filters;  // each report's filter
    // The first row counts as a line and the second, with 101, as a total, so 100 is the highest
    // value that still drills down. FNumber, FID, FOperDate and FCashierNumber feed the detail
    // filters; the null FAuxPropName must arrive there as empty text.
    std::string sql =
        "select 100 as FSumSort, '01.001' as FNumber, null as FAuxPropName, 'C1' as FID, "
        "'2024-03-02' as FOperDate, '0007' as FCashierNumber "
        "union all select 101, 'TOTAL', null, '', '', ''";
    int detailId = 10801;
} seen;

// A small filter form driven by the session scripts. OK builds a filter from the two boxes and a
// fixed period; Cancel only hides the form, so no filter is ever accepted.
class StandInFilter : public QelRetailRpt::RptFilterForm {
public:
    // Static, because the form is made by the registered factory and a test has no instance to
    // configure beforehand.
    static inline bool giveNoResult = false;
    StandInFilter() : RptFilterForm("frmFilter10801") {
        // The controls are declared further down but initialised before the constructor's body
        // runs, so the handlers can be attached here.
        cmdOK.onClick([this] {
            auto filter = lumo::Dictionary::create();
            filter->setItem("BDate", "2024-03-01 00:00:00");
            filter->setItem("EDate", "2024-03-31 23:59:59");
            filter->setItem("BItemNumber", txtItem.text());
            filter->setItem("EItemNumber", txtItem2.text());
            accept(filter, "filter");
            hide();
        });
        cmdCancel.onClick([this] { hide(); });
    }
    // Lets a form that was confirmed with OK still return nothing, which the runner has to treat
    // differently from Cancel.
    std::shared_ptr<lumo::Dictionary> result() const override {
        return giveNoResult ? nullptr : RptFilterForm::result();
    }
    ui::TextBox& txtItem = add<ui::TextBox>("txtItem");
    ui::TextBox& txtItem2 = add<ui::TextBox>("txtItem2");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
};

// A report that does just enough for the runner: it records the filter it is given, declares one
// column and reads the rows of seen.sql. setFilter has to come first, since the title is built
// from filter_.
class StandInReport : public automation::Object, public QelRetailRpt::IQueryReport {
public:
    void builtRptTitleObject(std::shared_ptr<lumo::Dictionary>& result, std::shared_ptr<lumo::Vector>& title,
                             std::shared_ptr<lumo::Dictionary>& property) override {
        auto object = lumo::Dictionary::create();
        object->setItem("ShowDateDiff", "BDate," + filter_->item("BDate").toString());
        result->setItem("RptTitleObject", Variant(object));
        title = QelRetailRpt::BuildFilterTitle(filter_, property);
    }
    void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<QelRetailRpt::Bar>& bar,
                    std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) override {
        try {
            // AddHeaderColumn takes no vector; it appends to the one set here. Setting it back to
            // nullptr afterwards keeps later columns from landing in this report's header.
            QelRetailRpt::SetHeaderVector(header);
            QelRetailRpt::AddHeaderColumn("商品编码$", "", "1", "FNumber", true, 7);
            QelRetailRpt::SetHeaderVector(nullptr);
            bar->hideProgBar();
            bar->setMsg("正在从服务器读取数据，请稍候...");
            rs = QelRetailRpt::ExecRptSQL(seen.sql);
            // The progress window's show() returns only after unload(), so the failure path below
            // has to unload as well, or the runner would never get control back.
            bar->unload();
            result->setItem("OK", true);
            result->setItem("Error", std::string());
        } catch (...) {
            result->setItem("OK", false);
            // TrapError takes no argument and works on the exception being handled, so it belongs
            // inside the catch block. The exception ends here and travels on as text in the
            // result.
            result->setItem("Error", automation::TrapError().description);
            bar->unload();
        }
    }
    void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) override {
        property->setItem("Name", "零售流水");
        property->setItem("DetailRptID", static_cast<int16_t>(seen.detailId));
    }
    std::shared_ptr<lumo::Dictionary> filter() const override { return filter_; }
    // Also logs the filter. As a drill-down creates its report last, filters.back() is then the
    // detail report's filter.
    void setFilter(std::shared_ptr<lumo::Dictionary> filter) override {
        filter_ = filter;
        seen.filters.push_back(filter);
    }
    // Stays null, so the rows a test sees in the runner can only have come through the rs argument
    // of getRptList.
    std::shared_ptr<ado::Recordset> rs() const override { return nullptr; }

private:
    std::shared_ptr<lumo::Dictionary> filter_;
};

class Runner : public ::testing::Test {
protected:
    Runner() {
        // Starts each test with zero reports, no filters, the default query and detail id 10801.
        seen = Seen{};
        StandInFilter::giveNoResult = false;
        QelRetailRpt::registerFilterForm("frmFilter10801", [] { return std::make_shared<StandInFilter>(); });
        QelRetailRpt::registerFilterForm("frmFilter10802", [] { return std::make_shared<StandInFilter>(); });
        // The factory counts what it makes, which lets a test prove that no report was created at
        // all.
        for (const char* name : {"Rpt10801", "Rpt10802", "Rpt10804"})
            QelRetailRpt::registerReportClass(name, [] {
                ++seen.reportsMade;
                return std::make_shared<StandInReport>();
            });
    }
    ~Runner() override {
        for (const char* name : {"frmFilter10801", "frmFilter10802"}) QelRetailRpt::registerFilterForm(name, nullptr);
        for (const char* name : {"Rpt10801", "Rpt10802", "Rpt10804"}) QelRetailRpt::registerReportClass(name, nullptr);
        // Must come after the entries have been cleared; without it later tests in the same
        // program would find no classes under these names.
        QelRetailRpt::registerClasses();  // the library's own classes and forms again
    }

    // Creates the runner by its registered name, as a host program would, and then sets the report
    // to run.
    static std::shared_ptr<Application> runner(int32_t id) {
        auto app = std::dynamic_pointer_cast<Application>(automation::CreateObject("QelRetailRpt.Application"));
        app->setRptID(id);
        return app;
    }
    static std::shared_ptr<lumo::Dictionary> filterOf(std::initializer_list<std::pair<const char*, Variant>> entries) {
        auto d = lumo::Dictionary::create();
        for (auto& [k, v] : entries) d->setItem(k, v);
        return d;
    }
    static bool ok(const Application& app) { return app.result()->item("OK").toBool(); }
    static std::string error(const Application& app) { return app.result()->item("Error").toString(); }

    rpttest::ReportTestShop shop_;
};

// Cancelling is no error: the run is not OK, but there is no text and no dialog. The later
// getReportData must then stop before it makes a report.
TEST_F(Runner, CancelledFilterLeavesNoFilterAndShowsNothing) {
    ui::Session s("expect form frmFilter10801\nclick cmdCancel\n");
    auto app = runner(10801);
    app->showFilter(true);
    EXPECT_FALSE(ok(*app));
    EXPECT_EQ(error(*app), "");
    EXPECT_EQ(app->filter(), nullptr);
    EXPECT_TRUE(s.dialogs().empty());
    app->getReportData();
    EXPECT_EQ(seen.reportsMade, 0);
}

// The form was confirmed but returns no filter. The user is told in a dialog, and the error text
// is emptied so the same message is not reported twice.
TEST_F(Runner, FormWithoutResultIsToldAndErrorEmptied) {
    StandInFilter::giveNoResult = true;
    ui::Session s("click cmdOK\nexpect dialog 过滤条件有误，请重新过滤！\nanswer OK\n");
    auto app = runner(10801);
    app->showFilter(true);
    EXPECT_FALSE(ok(*app));
    EXPECT_EQ(error(*app), "");
    EXPECT_TRUE(s.finished());
}

TEST_F(Runner, AcceptedFilterIsTheFormsDictionaryAndTheRunFillsEverything) {
    // The apostrophe never reaches the box; Enter moves on instead of
    // accepting the filter.
    ui::Session s("focus txtItem\ntype 01'.001\nkey {ENTER}\nexpect focus txtItem2\ntype 01.009\nclick cmdOK\n");
    auto app = runner(10801);
    app->showFilter(true);
    ASSERT_TRUE(ok(*app));
    auto filter = app->filter();
    // The form's handler sets no OK entry itself; it is there once the filter has been accepted.
    EXPECT_TRUE(filter->item("OK").toBool());
    EXPECT_EQ(filter->item("BItemNumber").toString(), "01.001");
    EXPECT_EQ(filter->item("EItemNumber").toString(), "01.009");

    app->getReportData();  // the progress window needs no script line
    ASSERT_TRUE(ok(*app)) << error(*app);
    // Compares pointers, not contents: the report must receive the very dictionary the form built.
    EXPECT_EQ(seen.filters.back(), filter);  // the same object, with the id added
    EXPECT_EQ(filter->item("RptID").toLong(), 10801);
    EXPECT_EQ(app->header()->count(), 1);
    EXPECT_EQ(app->rs()->recordCount(), 2);
    EXPECT_EQ(app->property()->item("ShowInPreview").toLong(), 1);
    // The filter also holds both dates, but only the item range becomes a title line.
    ASSERT_EQ(app->title()->count(), 1);
    // Vector positions start at 1, so this is the first and only line.
    EXPECT_EQ(automation::objectOf(app->title()->item(1)).get("Item", "FCaption").toString(),
              "商品编码从[01.001]到[01.009]");
    EXPECT_TRUE(app->result()->lookup("RptTitleObject"));
    EXPECT_EQ(ui::app().activeForm(), nullptr);  // no progress window left
    EXPECT_TRUE(s.finished());
}

// Setting no filter leaves a message at once, and the later getReportData must neither make a
// report nor overwrite it.
TEST_F(Runner, FilterLetNothingRefusesTheRun) {
    ui::Session s;
    auto app = runner(10801);
    app->setFilter(nullptr);
    EXPECT_FALSE(ok(*app));
    EXPECT_EQ(error(*app), "请选择过滤条件！");
    app->getReportData();
    EXPECT_EQ(seen.reportsMade, 0);
    EXPECT_EQ(error(*app), "请选择过滤条件！");
}

TEST_F(Runner, UnknownOrUnbuiltIdsEndNotOKSayingWhy) {
    ui::Session s;
    // Registering nullptr removes the class, so 10803 stays a known id with nothing to create
    // behind it.
    QelRetailRpt::registerReportClass("Rpt10803", nullptr);  // the fixture's end registers it again
    struct Case {
        int32_t id;
        const char* said;
    };
    // Outside the table; a report whose class is not there.
    for (const Case& c : {Case{99999, "没有这个编号的报表：99999"}, Case{10803, "Rpt10803"}}) {
        auto app = runner(c.id);
        app->setFilter(filterOf({{"BDate", "2024-03-01"}}));
        app->getReportData();
        EXPECT_FALSE(ok(*app)) << c.id;
        // Searched for within the text, so the wording around the id or class name may change.
        EXPECT_NE(error(*app).find(c.said), std::string::npos) << error(*app);
    }
    EXPECT_TRUE(s.dialogs().empty()) << "the viewer shows it";
}

TEST_F(Runner, ServiceErrorReachesErrorAndClosesTheWindow) {
    ui::Session s;
    seen.sql = "select FNoSuchField from t_NoSuchTable";
    auto app = runner(10801);
    app->setFilter(filterOf({{"BDate", "2024-03-01"}}));
    app->getReportData();
    EXPECT_FALSE(ok(*app));
    EXPECT_NE(error(*app).find("t_NoSuchTable"), std::string::npos) << error(*app);
    EXPECT_EQ(ui::app().activeForm(), nullptr);
}

// Report 10804 is run each time and only the detail id changes. The detail filter mixes values
// from the clicked row with values from the original filter, and the cases pin which source wins.
TEST_F(Runner, DrillDownBuildsTheDetailFilterOfTheRow) {
    ui::Session s;
    struct Case {
        int detailId;
        std::shared_ptr<lumo::Dictionary> filter;
        std::vector<std::pair<const char*, std::string>> expected;  // key, value ("-" absent)
    };
    // For 10801 both item bounds become the row's 01.001, the stock keys are renamed from BStock
    // to BStockNum, and the row's FID becomes the cashier only with GroupBy 1. For 10802 with
    // ShowByDay the period shrinks to the row's day and the cashier is its 0007; without it the
    // period and the range 0001 to 0009 are kept.
    const std::vector<Case> cases = {
        {10801,
         filterOf({{"BDate", "2024-03-01"},
                   {"EDate", "2024-03-31"},
                   {"GroupBy", 1},
                   {"BBranchNum", "01"},
                   {"EBranchNum", "02"},
                   {"BStock", "01.01"},
                   {"EStock", "01.09"}}),
         {{"BItemNumber", "01.001"},
          {"EItemNumber", "01.001"},
          {"AuxPropName", ""},
          {"BCashier", "C1"},
          {"BBranchNum", "01"},
          {"EBranchNum", "02"},
          {"BStockNum", "01.01"},
          {"EStockNum", "01.09"},
          {"BDate", "2024-03-01"}}},
        {10801, filterOf({{"BDate", "2024-03-01"}, {"EDate", "2024-03-31"}, {"GroupBy", 2}}), {{"BCashier", "-"}}},
        {10802,
         filterOf({{"BDate", "2024-03-01 00:00:00"}, {"EDate", "2024-03-31 23:59:59"}, {"ShowByDay", 1}}),
         {{"BDate", "2024-03-02 00:00:00"},
          {"EDate", "2024-03-02 23:59:59"},
          {"BCashier", "0007"},
          {"ECashier", "0007"}}},
        {10802,
         filterOf({{"BDate", "2024-03-01"},
                   {"EDate", "2024-03-31"},
                   {"GroupBy", 1},
                   {"BCashier", "0001"},
                   {"eCASHIER", "0009"}}),
         {{"BDate", "2024-03-01"}, {"BCashier", "0001"}, {"ECashier", "0009"}}},
    };
    for (const Case& c : cases) {
        // Has to precede getReportData, because the report hands out this id when it describes
        // itself.
        seen.detailId = c.detailId;
        auto app = runner(10804);
        app->setFilter(c.filter);
        app->getReportData();
        ASSERT_TRUE(ok(*app)) << error(*app);
        auto detail = app->getDetailReport(0);
        ASSERT_NE(detail, nullptr) << c.detailId;
        EXPECT_EQ(detail->rptID(), c.detailId);
        auto& f = *seen.filters.back();
        for (auto& [key, value] : c.expected) {
            // The default ? keeps a missing key apart from an empty value, which AuxPropName
            // relies on.
            if (value == "-") EXPECT_FALSE(f.lookup(key)) << key;
            else EXPECT_EQ(f.getValue(key, "?").toString(), value) << c.detailId << " " << key;
        }
    }
    EXPECT_TRUE(s.dialogs().empty());
}

// Two ways for a drill-down to give nothing: a total row is ignored silently, while a row that
// does not exist is a failure the user is told about.
TEST_F(Runner, DrillDownStopsAtTotalsAndTellsAFailure) {
    ui::Session s("expect title 信息提示\nanswer OK\n");
    auto app = runner(10801);
    app->setFilter(filterOf({{"BDate", "2024-03-01"}, {"EDate", "2024-03-31"}}));
    app->getReportData();
    ASSERT_TRUE(ok(*app));
    // Taken after the main run, so the comparison below shows that the total row did not even
    // create a detail report.
    const int made = seen.reportsMade;
    EXPECT_EQ(app->getDetailReport(1), nullptr);  // FSumSort 101: a total
    EXPECT_EQ(seen.reportsMade, made);
    EXPECT_TRUE(s.dialogs().empty());
    EXPECT_EQ(app->getDetailReport(5), nullptr);  // beyond the last row: told
    ASSERT_EQ(s.dialogs().size(), 1u);
    EXPECT_EQ(s.dialogs()[0].request.title, "信息提示");
}

// A report-data service on a shop another writer holds past the lock wait:
// its call fails as the data layer fails it.
class HeldShopData : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override {
        // Built once, on first use. Callers reach the members by the names given here, so those
        // must match what the report asks for.
        static const automation::ClassInfo info =
            automation::ClassInfo::build<HeldShopData>("HeldShopData", [](auto& c) {
                c.method("GetRptData", &HeldShopData::getRptData);
                c.property("RptID", &HeldShopData::rptID, &HeldShopData::setRptID);
            });
        return info;
    }
    Variant getRptData(const std::string&, Variant&) {
        // Raises the error number of a lock timeout with the raw text of the database. The report
        // has to choose its own words by the number.
        automation::raise(ado::err::Timeout, std::string(ado::kProviderSource), "database is locked");
    }
    int16_t rptID() const { return 0; }
    // Accepts any report id and ignores it, so that setting RptID succeeds and the failure comes
    // from GetRptData.
    void setRptID(int16_t) {}
};

// The second entry is the class name the report creates its data service by. It must be the same
// as the name registered in the test below.
const QelRetailRpt::QueryReportDefinition kHeldShopReport{
    10801, "RunnerTests.HeldShopData", QelRetailRpt::retailModule(), {}, {}};

// A report whose rows could not be read says why in the clerk's words, by
// the cause: a shop another writer holds is busy, not "database is locked".
TEST_F(Runner, AReportsFailedReadIsToldByItsCause) {
    // Registered before the report runs, since the service is looked up by name only when it is
    // needed.
    automation::Registry::instance().addClass<HeldShopData>("RunnerTests.HeldShopData");
    QelRetailRpt::QueryReport report(kHeldShopReport);
    auto filter = lumo::Dictionary::create();
    filter->setItem("BDate", "2024-03-01");
    report.setFilter(filter);
    auto header = lumo::Vector::create();
    std::shared_ptr<ado::Recordset> rows;
    auto result = lumo::Dictionary::create();
    // Called without the runner and without a progress window, so the report must cope with a null
    // bar.
    report.getRptList(header, nullptr, rows, result);
    EXPECT_FALSE(result->item("OK").toBool());
    const std::string told = result->item("Error").toString();
    // rfind with position 0 tests only the beginning, so details may follow the sentence.
    EXPECT_EQ(told.rfind("数据库正被其他用户使用", 0), 0u) << told;
}

// Checks the window's life cycle: show() raises Active and gives the handler the work, and the
// handler's unload() ends the call.
TEST(Bar, ShowReturnsOnlyAfterUnloadAndLeavesTheBarFull) {
    ui::Session s;
    auto bar = std::make_shared<QelRetailRpt::Bar>();
    int active = 0;
    double position = -1;
    // The handler has to call unload(), otherwise show() below would not return.
    bar->events().connect("Active", [&](auto) {
        ++active;
        bar->hideProgBar();
        bar->setMsg("正在从服务器读取数据，请稍候...");
        // Keeps its own reference to the form, so the bar's value can still be read after unload()
        // has let go of it.
        auto form = bar->form();
        EXPECT_FALSE(form->ProgressBar1.visible());
        EXPECT_EQ(form->lblMsg.caption(), "正在从服务器读取数据，请稍候...");
        bar->unload();
        position = form->ProgressBar1.value();
        EXPECT_FALSE(form->isLoaded());
    });
    bar->show();
    EXPECT_EQ(active, 1);
    EXPECT_EQ(position, 100);
    // The handler is still connected and runs again, which also repeats its checks on the new
    // window.
    bar->show();  // a second run is a fresh window
    EXPECT_EQ(active, 2);
    // After the unload there is no window to write to, so setMsg raises ObjectNotSet instead of
    // opening a new one.
    EXPECT_EQ(automation::errorNumberOf([&] { bar->setMsg("x"); }), automation::err::ObjectNotSet);
}

}  // namespace
