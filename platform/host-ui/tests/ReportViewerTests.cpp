// The report viewer and the report-filter control, driven by script: the
// viewer over a stand-in runner (the runner is the reports library's; here
// a small one with fabricated rows), the control on a small filter form
// over a shop with two cashiers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostTestShop.h"
#include "ado/Constants.h"
#include "ado/Fields.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "automation/SafeArray.h"
#include "host/HostMainObject.h"
#include "host/HostScreens.h"
#include "host/UserProfile.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TemporaryDirectory.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/Session.h"
#include "ui/TextBox.h"
#include "ui/TextMetrics.h"

using automation::Variant;

namespace {

// Builds one header entry the way the viewer reads it from Header. The "$" that ends a caption is
// not shown in the exports below, and either visible 0 or forceHide true is enough to keep a
// column out of them.
std::shared_ptr<lumo::Dictionary> column(const char* caption, const char* type, const char* field, int visible,
                                         bool forceHide = false, const char* second = "") {
    auto d = lumo::Dictionary::create();
    d->setItem("FColCaption", caption);
    d->setItem("FHeadSecond", second);
    d->setItem("FColType", type);
    d->setItem("FColName", field);
    d->setItem("FVisible", static_cast<int16_t>(visible));
    d->setItem("FForceHide", forceHide);
    return d;
}

// A runner as the viewer drives it: its rows are `rows` lines of an item
// and an amount, the last a total.
class StandInRunner : public automation::Object {
public:
    // The viewer creates its runner itself from the ProgID, so a test has no instance to set up
    // and steers it through these statics. They outlive a test: the fixture resets refreshes,
    // failRun, detailId and detailsRead, while a test that sets one of the others must put it
    // back.
    static inline int refreshes = 0;
    static inline bool failRun = false;
    static inline bool grouped = false;     // two amount columns under one caption
    static inline bool priced = false;      // the amount shown again as a price and as a rate
    static inline std::string firstNumber;  // the first row's item number, when not empty
    static inline std::string period;       // the result's "ShowDateDiff", when not empty
    static inline int32_t detailId = 0;     // the report of a row's detail (Property "DetailRptID"), when not 0
    static inline int detailsRead = 0;
    // 25 rows make two pages in the viewer, 20 and 5, which the paging test counts on.
    int rows = 25;

    const automation::ClassInfo& classInfo() const override {
        static const automation::ClassInfo info =
            automation::ClassInfo::build<StandInRunner>("Application", [](auto& c) {
                c.property("RptID", &StandInRunner::rptID, &StandInRunner::setRptID);
                c.method("ShowFilter", &StandInRunner::showFilter);
                c.method("GetReportData", &StandInRunner::getReportData);
                c.method("Refresh", &StandInRunner::refresh);
                c.method("GetDetailReport", &StandInRunner::getDetailReport);
                c.property("Result", &StandInRunner::resultObject);
                c.property("rs", &StandInRunner::rsObject);
                c.property("Header", &StandInRunner::headerObject);
                c.property("Title", &StandInRunner::titleObject);
                c.property("Property", &StandInRunner::propertyObject);
            });
        return info;
    }
    int32_t rptID() const { return id_; }
    void setRptID(int32_t id) { id_ = id; }
    // Accepts the filter at once, without a window, so that a script starts directly at the
    // report.
    void showFilter(const Variant&) { result_->setItem("OK", true); }
    void getReportData() {
        // A failed run returns before header, title and rows are made. On a first run these stay
        // null, and the viewer has to cope with that as well as tell the error.
        if (failRun) {
            result_->setItem("OK", false);
            result_->setItem("Error", "数据服务出错");
            return;
        }
        header_ = lumo::Vector::create();
        // Two columns to show and two to leave out, one by FVisible 0 and one by FForceHide. The
        // rows below fill neither FHidden nor FOther; the tests look for their captions.
        for (auto& c : {column("商品编码$", "1", "FNumber", 1), column("金额$", "6", "FAmount", 1),
                        column("隐藏$", "1", "FHidden", 0), column("版本外$", "1", "FOther", 1, true)})
            header_->add(Variant(c));
        // Only the first column of the group carries the common caption; the second has an empty
        // one and takes it over, so the export reads 收款/现金 and 收款/合计.
        if (grouped)
            for (auto& c :
                 {column("收款+|", "6", "FAmount", 1, false, "现金"), column("", "6", "FAmount", 1, false, "合计")})
                header_->add(Variant(c));
        // Both columns read FAmount again, so any difference in the places shown comes from the
        // format code alone: 1.50 under code 4, 1.5000 under code 8.
        if (priced)
            for (auto& c : {column("单价$", "4", "FAmount", 1), column("汇率$", "8", "FAmount", 1)})
                header_->add(Variant(c));
        title_ = lumo::Vector::create();
        auto line = lumo::Dictionary::create();
        line->setItem("FCaption", "商品编码[全部]");
        line->setItem("FIndex", 0);
        title_->add(Variant(line));
        property_->setItem("Name", "零售流水");
        // Set only when a test asks for it; with 0 the property is absent and the viewer drills
        // down without a detail report number.
        if (detailId != 0) property_->setItem("DetailRptID", detailId);
        // Each run builds a new recordset, so a refresh replaces the rows instead of adding to
        // them. The fields are all text, amounts included, which makes the viewer format text such
        // as "1.500000".
        rs_ = std::make_shared<ado::Recordset>();
        for (const char* f : {"FNumber", "FAmount", "FHidden", "FOther", "FSumSort"})
            rs_->fields()->append(f, ado::adVarChar, 40, {}, Variant::missing());
        rs_->open();
        // Counts from 1 so that the number shows the row: 25 rows give 01.1 to 01.24 and then the
        // total. The amount is i * 1.5 plus the refreshes so far, so after one refresh row 1 holds
        // 2.5 and the last row 37.5 + 1 = 38.5; it is no sum of the others. FSumSort 101 marks the
        // total for getDetailReport.
        for (int i = 1; i <= rows; ++i) {
            const bool total = i == rows;
            auto names = automation::SafeArray::of({Variant("FNumber"), Variant("FAmount"), Variant("FSumSort")});
            auto values =
                automation::SafeArray::of({Variant(total                            ? std::string("合计")
                                                   : i == 1 && !firstNumber.empty() ? firstNumber
                                                                                    : "01." + std::to_string(i)),
                                           Variant(std::to_string(i * 1.5 + refreshes)), Variant(total ? "101" : "1")});
            rs_->addNew(Variant(names), Variant(values));
        }
        result_->setItem("OK", true);
        result_->setItem("Error", "");
        // Without a period the result has no "RptTitleObject" at all, so most tests also cover a
        // heading made of the title lines alone.
        if (!period.empty()) {
            auto object = lumo::Dictionary::create();
            object->setItem("ShowDateDiff", period);
            result_->setItem("RptTitleObject", Variant(object));
        }
    }
    void refresh() {
        // Counted before the rows are built, because the amounts include the count; that is how a
        // test sees that the rows on view are new ones.
        ++refreshes;
        getReportData();
    }
    // row is an offset from the first record over the whole result, not within a page: the first
    // line of page 2 is offset 20, item 01.21. The cursor goes back to the start first, as move()
    // counts from where it stands.
    automation::ObjectPtr getDetailReport(int32_t row) {
        rs_->moveFirst();
        rs_->move(row);
        // The total has FSumSort 101 and no detail behind it; null tells the viewer to stay where
        // it is. The count below comes after this check, so it covers only details that were
        // really built.
        if (rs_->value("FSumSort").toLong() > 100) return nullptr;
        ++detailsRead;
        auto detail = std::make_shared<StandInRunner>();
        detail->rows = 2;
        detail->getReportData();
        // Named after getReportData(), which sets the plain report name and would overwrite this
        // one. The item number in the name lets a script check that the right row was opened.
        detail->property_->setItem("Name", "明细 " + rs_->value("FNumber").toString());
        return detail;
    }
    automation::ObjectPtr resultObject() const { return result_; }
    automation::ObjectPtr rsObject() const { return rs_; }
    automation::ObjectPtr headerObject() const { return header_; }
    automation::ObjectPtr titleObject() const { return title_; }
    automation::ObjectPtr propertyObject() const { return property_; }

private:
    int32_t id_ = 0;
    std::shared_ptr<lumo::Dictionary> result_ = lumo::Dictionary::create();
    std::shared_ptr<lumo::Dictionary> property_ = lumo::Dictionary::create();
    std::shared_ptr<lumo::Vector> header_, title_;
    std::shared_ptr<ado::Recordset> rs_;
};

// The catalogue's report as the listener hands it over.
class StandInReport : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override {
        static const automation::ClassInfo info = automation::ClassInfo::build<StandInReport>("Report", [](auto& c) {
            c.property("RptID", &StandInReport::rptID);
            c.property("ProgID", &StandInReport::progID);
        });
        return info;
    }
    int32_t rptID() const { return 10801; }
    // Must match the name that the fixture registers, since this is how the viewer comes to create
    // a StandInRunner.
    std::string progID() const { return "Test.ReportRunner"; }
};

// The console's listener, reduced to what the viewer relies on.
class StandInListener : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override {
        static const automation::ClassInfo info =
            automation::ClassInfo::build<StandInListener>("RptEvent", [](auto& c) {
                c.method("AttachObject", &StandInListener::attachObject);
                c.method("AfterShow", &StandInListener::afterShow);
            });
        return info;
    }
    // Keeps the wrapper for afterShow(), which reaches the viewer through its "Object" property;
    // attaching therefore has to come first.
    bool attachObject(const automation::ObjectPtr& wrapper) {
        wrapper_ = wrapper;
        automation::objectOf(wrapper_->get("Object")).let("SystemName", "零售管理系统");
        return true;
    }
    // Hands the report over once the window is there, so every test starts with a report already
    // loaded or its failure told.
    bool afterShow() {
        automation::objectOf(wrapper_->get("Object")).call("ShowReport", Variant(std::make_shared<StandInReport>()));
        return true;
    }

private:
    automation::ObjectPtr wrapper_;
};

class ReportViewer : public ::testing::Test {
protected:
    ReportViewer() {
        // Reset before each test because counts and flags left by an earlier one would change the
        // amounts and the expected numbers.
        StandInRunner::refreshes = 0;
        StandInRunner::failRun = false;
        StandInRunner::detailId = 0;
        StandInRunner::detailsRead = 0;
        override_.add("Test.ReportRunner", [] { return std::make_shared<StandInRunner>(); });
    }
    // The script runs while ShowForm is at work and closes the window itself. A test therefore
    // creates its ui::Session before calling open() and checks files, printouts and counts after
    // it.
    void open() {
        auto main = std::make_shared<host::HostMainObject>();
        main->call("ShowForm", "零售管理系统", "QelReportView.ReportView", "Report", false, "零售流水", true,
                   Variant(std::make_shared<StandInListener>()));
    }
    static std::string read(const std::filesystem::path& p) {
        // Binary, so that the byte order mark and the \r\n line ends arrive as they were written.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    hosttest::Shop shop_;
    automation::Registry::Override override_;
    testsupport::TemporaryDirectory dir_;
};

TEST_F(ReportViewer, ShowsPagesRefreshesDrillsPrintsAndExports) {
    const auto csv = dir_.path() / "rows.csv";
    const auto txt = dir_.path() / "rows.txt";
    // The two exports use the same button; the ending of the answered file name decides between
    // comma-separated and plain text. Both follow the refresh, so the expected amounts are one
    // higher than on the first run.
    ui::Session s(
        "expect form frmReportView\n"
        "expect lblName 零售流水\n"
        "expect lblPage \"第 1/2 页，共 25 行\"\n"
        "click cmdNext\n"
        "expect lblPage \"第 2/2 页，共 25 行\"\n"
        "pick lvwRows 1\n"
        "expect lvwRows \"5 rows, selected 1 \\\"01.21\\\"\"\n"
        "click cmdDetail\n"  // the detail of 01.21, a further view
        "expect form frmReportView\n"
        "expect lblName \"明细 01.21\"\n"
        "close\n"
        "pick lvwRows 5\n"
        "click cmdDetail\n"  // the total row: nothing
        "expect lblName 零售流水\n"
        "click cmdRefresh\n"
        "expect lblPage \"第 1/2 页，共 25 行\"\n"
        "click cmdPrint\n"
        "click cmdExport\n"
        "answer \"" +
        csv.string() +
        "\"\n"
        "expect dialog-contains 已引出到\nanswer OK\n"
        "click cmdExport\n"
        "answer \"" +
        txt.string() +
        "\"\n"
        "answer OK\n"
        "click cmdClose\n");
    open();
    EXPECT_TRUE(s.finished());
    // Paging, drilling down, printing and exporting must not run the report again; only the one
    // click on cmdRefresh may.
    EXPECT_EQ(StandInRunner::refreshes, 1);
    ASSERT_EQ(s.printouts().size(), 1u);
    const std::string printed = s.printouts()[0].text();
    EXPECT_NE(printed.find("商品编码[全部]"), std::string::npos) << printed;
    EXPECT_NE(printed.find("合计"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("隐藏"), std::string::npos) << printed;

    const std::string rows = read(csv);
    // The UTF-8 byte order mark comes first in the csv file, while the text file below has to
    // start directly with the report name.
    EXPECT_EQ(rows.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(rows.find("商品编码,金额\r\n01.1,2.50\r\n"), std::string::npos) << rows;  // amounts with two places
    EXPECT_NE(rows.find("合计,38.50\r\n"), std::string::npos) << rows;                  // every row, past the page
    EXPECT_EQ(rows.find("版本外"), std::string::npos) << rows;
    const std::string text = read(txt);
    EXPECT_EQ(text.find("零售流水\n商品编码[全部]\n"), 0u) << text;
    EXPECT_NE(text.find("01.24"), std::string::npos) << text;
}

// The detail behind a row is a report of its own: a clerk who may read the
// detail sees it; one who may not is refused at the drill-down, naming its
// right, and nothing of the detail is read.
TEST_F(ReportViewer, ADrillDownAsksTheDetailReportsOwnRight) {
    // The clerk gets the right to 10801 only. The first case drills into that report, the second
    // into 10802, for which no row is added here.
    shop_.run(
        "insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) "
        "values (0, 20, 3819, 10801, 1)");
    shop_.loginAs(20);
    const struct {
        int32_t detail;
        bool mayRead;
    } cases[] = {{10801, true}, {10802, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        // Set before open(), because the runner puts the number into its Property while the report
        // is being loaded.
        StandInRunner::detailId = c.detail;
        StandInRunner::detailsRead = 0;
        ui::Session s(std::string("expect form frmReportView\npick lvwRows 1\nclick cmdDetail\n") +
                      (c.mayRead ? "expect lblName \"明细 01.1\"\nclose\n"
                                 : "expect dialog-contains 没有执行此操作的权限\nexpect dialog-contains 3819/10802\n"
                                   "answer OK\nexpect lblName 零售流水\n") +
                      "click cmdClose\n");
        open();
        EXPECT_TRUE(s.finished());
        // Row 1 is not the total, so a call to GetDetailReport would have been counted; 0 shows
        // that the refusal came before the detail was built.
        EXPECT_EQ(StandInRunner::detailsRead, c.mayRead ? 1 : 0);
    }
}

// An export that fails (here on a disk that takes nothing more) says why in
// the clerk's words and leaves no file.
TEST_F(ReportViewer, AFailedExportSaysItsCauseAndLeavesNoFile) {
    const auto csv = dir_.path() / "rows.csv";
    // The file size limit holds for a whole process, so it is set in a child, where it cannot
    // hinder the later tests. The child reports back as text, which the parent compares.
    const std::string outcome = testsupport::inChildProcess([&] {
        testsupport::limitFileSize(0);
        shop_.loginAs(16394);  // a login belongs to its process: the child logs in as the parent had
        ui::Session s(
            "expect form frmReportView\n"
            "click cmdExport\n"
            "answer \"" +
            csv.string() +
            "\"\n"
            "expect dialog-contains \"没有引出到 " +
            csv.string() +
            "：磁盘已满\"\n"
            "answer OK\n"
            "click cmdClose\n");
        open();
        return s.finished() ? std::string("told") : std::string("not told");
    });
    EXPECT_EQ(outcome, "told");
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path())) << "a failed export left a file";
}

TEST_F(ReportViewer, ACaptionOverSeveralColumnsStandsBeforeEachSecondCaption) {
    StandInRunner::grouped = true;
    const auto csv = dir_.path() / "grouped.csv";
    ui::Session s("click cmdExport\nanswer \"" + csv.string() + "\"\nanswer OK\nclick cmdClose\n");
    open();
    // Put back as soon as the window is closed, since the fixture does not reset this flag and the
    // next report would get the extra columns.
    StandInRunner::grouped = false;
    EXPECT_NE(read(csv).find("商品编码,金额,收款/现金,收款/合计\r\n01.1,1.50,1.50,1.50\r\n"), std::string::npos)
        << read(csv);
}

TEST_F(ReportViewer, PricesAndRatesShowTheirPlacesOnly) {
    StandInRunner::priced = true;
    const auto csv = dir_.path() / "priced.csv";
    ui::Session s("click cmdPrint\nclick cmdExport\nanswer \"" + csv.string() + "\"\nanswer OK\nclick cmdClose\n");
    open();
    StandInRunner::priced = false;
    ASSERT_EQ(s.printouts().size(), 1u);
    const std::string printed = s.printouts()[0].text();  // the value itself is the text "1.500000"
    EXPECT_NE(printed.find("1.5000"), std::string::npos) << printed;
    // Needed beside the check above: "1.500000" itself contains "1.5000", so finding the short
    // form alone would prove nothing.
    EXPECT_EQ(printed.find("1.500000"), std::string::npos) << printed;
    EXPECT_NE(read(csv).find("商品编码,金额,单价,汇率\r\n01.1,1.50,1.50,1.5000\r\n"), std::string::npos) << read(csv);
}

// The heading names the period the report covers before its other
// conditions, on the screen and on paper.
TEST_F(ReportViewer, TheHeadingNamesThePeriodTheReportCovers) {
    // Name and value are parted by a comma, the two ends by a bar. The heading puts 至 between the
    // times and two spaces before the first condition.
    StandInRunner::period = "BDate,2024-03-01 00:00:00|EDate,2024-03-31 23:59:59";
    ui::Session s(
        "expect lblTitle \"日期：2024-03-01 00:00:00 至 2024-03-31 23:59:59  商品编码[全部]\"\n"
        "click cmdPrint\nclick cmdClose\n");
    open();
    StandInRunner::period.clear();
    ASSERT_EQ(s.printouts().size(), 1u);
    EXPECT_NE(s.printouts()[0].text().find("日期：2024-03-01 00:00:00 至 2024-03-31 23:59:59"), std::string::npos);
}

TEST_F(ReportViewer, ExportedFieldsWithCommasQuotesOrLineBreaksAreQuoted) {
    // Holds all three cases at once. The field is put in quotes and its inner quotes are doubled,
    // while its line break stays; the next row, 01.2, needs no quotes and must have none.
    StandInRunner::firstNumber = "A,\"B\"\r\nC";
    const auto csv = dir_.path() / "quoted.csv";
    ui::Session s("click cmdExport\nanswer \"" + csv.string() + "\"\nanswer OK\nclick cmdClose\n");
    open();
    StandInRunner::firstNumber.clear();
    EXPECT_NE(read(csv).find("商品编码,金额\r\n\"A,\"\"B\"\"\r\nC\",1.50\r\n01.2,3.00\r\n"), std::string::npos)
        << read(csv);
}

// A column is as wide as its caption and the cells of the page are drawn,
// so that a long number or a date with its time reads whole.
TEST_F(ReportViewer, EachColumnIsAsWideAsItsCaptionAndTheCellsOfThePage) {
    StandInRunner::firstNumber = "6912300000001234567";
    std::vector<int> widths;
    // The widths as the viewer shows its page, read after each action.
    const int listener = ui::app().addChangeListener([&](ui::FormsChange change, ui::Form*) {
        if (change != ui::FormsChange::Settled) return;
        for (const auto& f : ui::app().forms()) {
            if (f->name() != "frmReportView" || !f->isLoaded()) continue;
            auto& rows = static_cast<ui::ListView&>(f->control("lvwRows"));
            widths.clear();
            // List columns count from 1 and the vector from 0, so widths[0] is the item number and
            // widths[1] the amount.
            for (int c = 1; c <= rows.columnCount(); ++c) widths.push_back(rows.column(c).getWidth());
        }
    });
    ui::Session s("expect form frmReportView\nclick cmdClose\n");
    open();
    // The listener holds a reference to the local vector and has to go before that does.
    ui::app().removeChangeListener(listener);
    StandInRunner::firstNumber.clear();
    ASSERT_FALSE(widths.empty());
    const int number = ui::drawingTextExtent(nullptr, "6912300000001234567").width;
    // The text is measured in pixels and column widths are in twips, so the measure is converted
    // before comparing.
    EXPECT_GE(widths[0], number * ui::TwipsPerPixel);
    EXPECT_EQ(widths[1], 1440);  // short amounts: as wide as a column is by default
}

TEST_F(ReportViewer, AFailedRunIsTold) {
    StandInRunner::failRun = true;
    // After the message the viewer stays open and usable with an empty page: 0 rows still count as
    // page 1 of 1.
    ui::Session s("expect dialog 数据服务出错\nanswer OK\nexpect lblPage \"第 1/1 页，共 0 行\"\nclick cmdClose\n");
    open();
    EXPECT_TRUE(s.finished());
}

// A filter form as the report Parts build them, on the control.
class frmFilterTest : public ui::Form {
public:
    frmFilterTest() : Form("frmFilterTest") {
        // Created by its ProgID and then adopted under the name that the scripts use. The form
        // supplies only handlers: the control raises an event whenever it needs the form's fields
        // read, filled or cleared.
        control = std::dynamic_pointer_cast<ui::Control>(automation::CreateObject("Qel_GRFC.ReportFilter"));
        adopt(control, "VyxRptFilter");
        auto& events = control->events();
        // a[0] is the control's own dictionary, shared and not copied, so what is set here is what
        // the filter holds.
        events.connect("CollectControls", [this](std::span<Variant> a) {
            auto dict = std::dynamic_pointer_cast<lumo::Dictionary>(a[0].toObject());
            dict->setItem("BCashier", txtFrom.text());
            dict->setItem("BBrand", txtBrand.text());
        });
        events.connect("LoadControls", [this](std::span<Variant> a) {
            auto dict = std::dynamic_pointer_cast<lumo::Dictionary>(a[0].toObject());
            txtFrom.setText(dict->getValue("BCashier", "").toString());
            // Counted so that a test can tell a stored filter being loaded from a form that merely
            // starts empty.
            ++loads;
        });
        events.connect("ResetControls", [this](std::span<Variant>) { txtFrom.setText(""); });
        // a[0] is the field asked about and a[1] the answer, written back to the control. 49 leads
        // to the list of cashiers; 713 has no list, so the typed text stands.
        events.connect("RequestLookup", [this](std::span<Variant> a) {
            const int index = automation::objectOf(a[0]).get("Index").toLong();
            a[1] = Variant(index == 0 ? 49 : 713);
        });
        events.connect("AcceptFilter", [this](std::span<Variant> a) {
            // Only the value 0 is taken as an acceptance here; for others result stays null, which
            // the tests read as no filter.
            if (a[0].toLong() != 0) return;
            text = control->call("GetFilterText", 0).toString();
            result = std::dynamic_pointer_cast<lumo::Dictionary>(control->call("GetFilterDictionary").toObject());
            result->setItem("OK", true);
        });
    }
    std::shared_ptr<ui::Control> control;
    ui::TextBox& txtFrom = add<ui::TextBox>("txtItem", 0);
    ui::TextBox& txtBrand = add<ui::TextBox>("txtItem", 1);
    std::shared_ptr<lumo::Dictionary> result;
    std::string text;
    int loads = 0;
};

class FilterControl : public ::testing::Test {
protected:
    FilterControl()
        : shop_(
              "insert into T_Pos_cashier (FCashierNo, FCashierName, FBranchNo) values ('0101', '王芳', '01');"
              "insert into T_Pos_cashier (FCashierNo, FCashierName, FBranchNo) values ('0201', '李强', '02');") {}
    std::shared_ptr<frmFilterTest> show(int32_t reportId) {
        auto form = std::make_shared<frmFilterTest>();
        // Set before the form is shown, because the control keeps accepted filters per report and
        // looks for a stored one under this number.
        form->control->let("ReportID", reportId);
        // Modal, so show() comes back when the script has closed the form, and the caller reads
        // the outcome from the returned object.
        form->show(ui::vbModal);
        return form;
    }
    hosttest::Shop shop_;
};

TEST_F(FilterControl, LooksUpAcceptsAndRemembersTheFilter) {
    {
        // Each showing has its own block so that one script session ends before the next begins.
        ui::Session s(
            "lookup VyxRptFilter 0\nanswer 2\nexpect txtItem(0) 0201\n"
            "focus txtItem(1)\ntype 50%\nlookup VyxRptFilter 1\n"  // brands have no list: as typed
            "click VyxRptFilter OK\n");
        auto form = show(10801);
        ASSERT_TRUE(form->result);
        EXPECT_EQ(form->result->item("BCashier").toString(), "0201");
        EXPECT_EQ(form->result->item("BBrand").toString(), "50%");
        EXPECT_EQ(form->text, "BCashier：0201；BBrand：50%");
        // Nothing is stored for the report yet, so LoadControls must not have been raised.
        EXPECT_EQ(form->loads, 0);
        EXPECT_FALSE(form->visible());
        EXPECT_TRUE(s.finished());
    }
    {
        // The next showing for the same report starts from what was
        // accepted; Reset and Cancel leave no filter.
        ui::Session s(
            "expect txtItem(0) 0201\nclick VyxRptFilter Reset\nexpect txtItem(0) \"\"\n"
            "click VyxRptFilter Cancel\n");
        auto form = show(10801);
        // One load for the stored filter; Reset goes through ResetControls and does not add to the
        // count.
        EXPECT_EQ(form->loads, 1);
        EXPECT_EQ(form->result, nullptr);
        EXPECT_TRUE(s.finished());
    }
    {
        ui::Session s("expect txtItem(0) \"\"\nclick VyxRptFilter Cancel\n");  // another report: nothing stored
        EXPECT_EQ(show(10804)->loads, 0);
        EXPECT_TRUE(s.finished());
    }
}

}  // namespace
