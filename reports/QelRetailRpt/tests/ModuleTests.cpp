// The helper module's tables (filter title, column masks, combo helpers,
// data rights, date rules) and the date-range pair, on a logged-in shop
// whose property bag gives the edition and the data-rights settings.
#include <gtest/gtest.h>

#include "ClsDtpickerRange.h"
#include "ReportTestShop.h"
#include "automation/ErrorNumberOf.h"
#include "host/AccountSet.h"
#include "modRptFunctions.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"
#include "ui/Session.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

using automation::Variant;

namespace {

// The tests spell keys in mixed case on purpose, such as "eCASHIER" beside "BCashier", to show
// that the title finds a pair whatever the case of its keys.
std::shared_ptr<lumo::Dictionary> dict(std::initializer_list<std::pair<const char*, Variant>> entries) {
    auto d = lumo::Dictionary::create();
    for (auto& [k, v] : entries) d->setItem(k, v);
    return d;
}

// Reads the title through its 1-based vector and returns the captions in order, so that a test can
// compare whole titles. Its expectation on FIndex runs as a side effect of each call.
std::vector<std::string> captions(const lumo::Vector& title) {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= title.count(); ++i) {
        auto& line = automation::objectOf(title.item(i));
        // FIndex counts from 0 while the vector counts from 1, so item 1 must carry 0 and item 2
        // must carry 1. A filter that yields no line must therefore leave no gap in the numbering.
        EXPECT_EQ(line.get("Item", "FIndex").toLong(), i - 1);
        out.push_back(line.get("Item", "FCaption").toString());
    }
    return out;
}

// Google Test builds a new fixture for each test, so the login in shop_ begins before the test
// body and ends after it. The property bag belongs to that login, and settings written to it are
// meant for the running test.
class Module : public ::testing::Test {
protected:
    // Writes to the bag of the current session, so it has to run before the module function whose
    // edition is under test.
    void edition(int32_t appType) { rpttest::ReportTestShop::bag().setItem("AppType", appType); }
    rpttest::ReportTestShop shop_;
};

TEST_F(Module, FilterTitleLines) {
    struct Case {
        int32_t edition;
        std::shared_ptr<lumo::Dictionary> filter;
        std::vector<std::string> lines;
    };
    // A pair with one blank end still prints both brackets, and a pair with both ends blank or
    // only spaces prints [全部]. RptID yields no line. The edition decides which lines exist:
    // edition 2 writes the property, bill, branch and card lines, edition 1 none of them, and in
    // edition 2 the branch pair ends with EndBranchShop. SumBy prints the trimmed text before the
    // bar, so " 商品类别|FItemClassID " becomes 商品类别, and a blank SumBy gives no line.
    const std::vector<Case> cases = {
        {1,
         dict({{"RptID", 10803}, {"BItemNumber", "001"}, {"EItemNumber", ""}, {"BCashier", " "}, {"eCASHIER", ""}}),
         {"商品编码从[001]到[]", "收银员编码[全部]"}},
        {2, dict({{"BItemNumber", "001"}}), {}},  // a pair needs both keys
        {1,
         dict({{"BAuxPropNumber", "1"},
               {"EAuxPropNumber", "2"},
               {"BBillNumber", ""},
               {"EBillNumber", ""},
               {"BBranchShop", "01"},
               {"eBRANCHSHOP", "02"},
               {"BMCNumber", ""},
               {"EMCNumber", ""}}),
         {}},
        {2,
         dict({{"BAuxPropNumber", "1"},
               {"EAuxPropNumber", "2"},
               {"BBillNumber", ""},
               {"EBillNumber", ""},
               {"BBranchShop", "01"},
               {"EndBranchShop", "02"},
               {"BMCNumber", ""},
               {"EMCNumber", ""}}),
         {"辅助属性从[1]到[2]", "订单编号[全部]", "分支机构从[01]到[02]", "会员卡号[全部]"}},
        {4,
         dict({{"BSupplyNumber", "S1"},
               {"ESupplyNumber", "S9"},
               {"bstore", "01.01"},
               {"ESTORE", ""},
               {"SumBy", " 商品类别|FItemClassID "}}),
         {"供应商编码码从[S1]到[S9]", "仓库编码从[01.01]到[]", "汇总依据[商品类别]"}},
        {2, dict({{"BSupplyNumber", ""}, {"ESupplyNumber", ""}, {"SumBy", "  "}}), {"供应商编码[全部]"}},
    };
    for (const Case& c : cases) {
        edition(c.edition);
        // Starts null and is filled by BuildFilterTitle through the reference. ShowInPreview must
        // be set even in the cases whose title has no lines.
        std::shared_ptr<lumo::Dictionary> property;
        auto title = QelRetailRpt::BuildFilterTitle(c.filter, property);
        EXPECT_EQ(captions(*title), c.lines);
        EXPECT_EQ(property->item("ShowInPreview").toLong(), 1);
    }
}

// A filter value that cannot be read as text fails the title instead of
// leaving its line out of the printed report: a pair line, a range line,
// the summing line.
TEST_F(Module, FilterTitleRaisesOnALineItCannotWrite) {
    edition(2);
    // An object stands where text is expected, so reading the value as a string has to raise.
    const Variant unreadable(lumo::Vector::create());
    // Each round spoils one key and leaves the others readable, so the error can be traced to that
    // line. The filter is built anew each time, otherwise the bad value of the first round would
    // also explain the later failures.
    for (const char* key : {"BItemNumber", "BSupplyNumber", "SumBy"}) {
        auto filter = dict({{"BItemNumber", "1"}, {"EItemNumber", "2"}, {"BSupplyNumber", ""}, {"ESupplyNumber", ""}});
        filter->setItem(key, unreadable);
        std::shared_ptr<lumo::Dictionary> property;
        EXPECT_NE(automation::errorNumberOf([&] { QelRetailRpt::BuildFilterTitle(filter, property); }), 0) << key;
    }
}

TEST_F(Module, HeaderColumnsCarryTheEditionMask) {
    struct Case {
        int32_t edition;
        int16_t mask;
        bool forceHide;
    };
    // The expected flags follow a bit test of mask against edition. Mask 6 is 2 + 4, so edition 2
    // keeps the column and edition 1 hides it; mask 7 is 1 + 2 + 4 and has no bit for edition 8.
    for (const Case& c : {Case{1, 7, false}, Case{2, 6, false}, Case{1, 6, true}, Case{4, 2, true}, Case{8, 7, true}}) {
        edition(c.edition);
        auto header = lumo::Vector::create();
        // AddHeaderColumn takes no vector; it appends to the one set here, which the module keeps
        // between calls. Setting it must come first, and setting null afterwards detaches this
        // round's vector before the next one.
        QelRetailRpt::SetHeaderVector(header);
        QelRetailRpt::AddHeaderColumn("数量$", "", "2", "FQty", false, c.mask);
        QelRetailRpt::SetHeaderVector(nullptr);
        ASSERT_EQ(header->count(), 1);
        auto& column = automation::objectOf(header->item(1));
        EXPECT_EQ(column.get("Item", "FForceHide").toBool(), c.forceHide) << c.edition << "/" << c.mask;
        // FVisible stays 0 in every case, also where FForceHide is false, so the edition mask
        // drives FForceHide alone.
        EXPECT_EQ(column.get("Item", "FVisible").toLong(), 0);
        EXPECT_EQ(column.get("Item", "FColName").toString(), "FQty");
    }
    // Without a vector set, a fresh one that no report holds.
    QelRetailRpt::AddHeaderColumn("x$", "", "1", "X", true, 7);
    // An assertion that stops the test, because the next line dereferences the vector.
    ASSERT_NE(QelRetailRpt::currentHeaderVector(), nullptr);
    EXPECT_EQ(QelRetailRpt::currentHeaderVector()->count(), 1);
    // Drops the vector that AddHeaderColumn made for itself, so that the module's state does not
    // reach a later test.
    QelRetailRpt::SetHeaderVector(nullptr);
}

TEST_F(Module, ComboHelpersKeepTheEditionsRows) {
    edition(1);
    auto combo = std::make_shared<ui::ComboBox>();
    const QelRetailRpt::ComboRow rows[] = {{0, "营业员", 7}, {1, "营业员+商品", 6}, {2, "商品", 7}};
    // The last argument is the id to select, not a position. Edition 1 drops the row with mask 6,
    // so id 2 ends up at index 1 of a two-row list.
    QelRetailRpt::FillComboFromList(*combo, rows, 2);
    ASSERT_EQ(combo->listCount(), 2);
    EXPECT_EQ(combo->list(1), "商品");
    EXPECT_EQ(combo->listIndex(), 1);
    EXPECT_EQ(QelRetailRpt::FindComboItemData(combo.get(), 2), 1);
    EXPECT_EQ(QelRetailRpt::FindComboItemData(combo.get(), 1), -1);  // not in this edition
    QelRetailRpt::FillComboFromList(*combo, rows, 9);
    EXPECT_EQ(combo->listIndex(), 0);  // no such id: the first row
    // The only row has mask 6, which lacks the bit of edition 1, so the list ends up empty. A
    // count of 0 also shows that filling removes the rows of the previous call, and an empty list
    // has no selection, hence index -1.
    const QelRetailRpt::ComboRow none[] = {{1, "营业员+商品", 6}};
    QelRetailRpt::FillComboFromList(*combo, none);
    EXPECT_EQ(combo->listCount(), 0);
    EXPECT_EQ(combo->listIndex(), -1);
    EXPECT_EQ(QelRetailRpt::FindComboItemData(combo.get(), 0), -1);
    // A null combo is allowed and answers like a search without a match.
    EXPECT_EQ(QelRetailRpt::FindComboItemData(nullptr, 0), -1);
}

// Each row names a table, the alias under which a query uses it, and its item class. The alias is
// what appears in the generated condition, as in "bs.FRightUserID".
std::shared_ptr<lumo::Vector> rightsTables(std::initializer_list<std::array<const char*, 3>> rows) {
    auto tables = lumo::Vector::create();
    for (auto& r : rows)
        tables->add(Variant(dict({{"DataTable", r[0]}, {"DataTableAs", r[1]}, {"ItemClassType", r[2]}})));
    return tables;
}

TEST_F(Module, DataRightsMatchWholeElements) {
    auto& bag = rpttest::ReportTestShop::bag();
    // t_item shares class 46 with the branch table, yet no expected clause mentions its alias i,
    // so the class alone does not earn a table a condition. The upper-case T_LS_CASHIER must still
    // get its own.
    auto tables =
        rightsTables({{"t_ls_branchshop", "bs", "46"}, {"T_LS_CASHIER", "cashier", "49"}, {"t_item", "i", "46"}});
    struct Case {
        bool need;
        const char* classes;
        std::string before, after;
        bool answer;
    };
    // Commas are put around both the user and the stored list so that only a whole element
    // matches: ',16394,' occurs in ',1,16394,' but not in ',163940,216394,'. The blanks at both
    // ends are part of the expected text.
    const std::string bs = " CharIndex(',16394,',','+bs.FRightUserID+',')>0 ";
    const std::string cashier = " CharIndex(',16394,',','+cashier.FRightUserID+',')>0 ";
    // The answer tells whether rights are on, not whether a condition was added: "146,490" returns
    // true and leaves the clause empty. Blanks around an element are ignored. Conditions follow
    // the order of the tables, so "49,46" still puts bs first, and " And " is written only when
    // the clause already holds text.
    const std::vector<Case> cases = {
        {false, "46,49", "a=1", "a=1", false},  // rights off
        {true, "146,490", "", "", true},        // 46 is no element of 146
        {true, " 46 ,5", "", bs, true},
        {true, "49,46", "a=1", "a=1 And " + bs + " And " + cashier, true},
    };
    for (const Case& c : cases) {
        bag.setItem("NeedAuthrize", c.need);
        bag.setItem("AuthrizeItemClassList", c.classes);
        std::string clause = c.before;
        EXPECT_EQ(QelRetailRpt::AppendDataRightsClause(*tables, clause), c.answer);
        EXPECT_EQ(clause, c.after);
    }
    // User 16394 sees the branch granted to it, not those granted to 163940 or 216394.
    auto db = shop_.open();
    // Besides the near misses, one branch has null rights. In SQL a null joined to the commas
    // stays null, so the comparison is not true and that branch remains hidden.
    host::runSql(
        *db,
        "insert into t_Stock (FItemID, FNumber, FName, FRightUserID) values (9101, '91', 'A', '163940,216394');"
        "insert into t_Stock (FItemID, FNumber, FName, FRightUserID) values (9102, '92', 'B', '1,16394');"
        "insert into t_Stock (FItemID, FNumber, FName, FRightUserID) values (9103, '93', 'C', null);");
    // The rows go into t_Stock and are read back through t_ls_branchshop, the name the rights
    // tables use. The limit on FItemID keeps out whatever other branches the shop holds.
    auto seen = host::firstValue(*db, "select count(*) from t_ls_branchshop bs where bs.FItemID > 9100 and" + bs);
    EXPECT_EQ(seen->toInteger(), 1);
    auto which = host::firstValue(*db, "select bs.FItemID from t_ls_branchshop bs where bs.FItemID > 9100 and" + bs);
    EXPECT_EQ(which->toInteger(), 9102);
}

// Needs no shop, hence a plain TEST. The id is trimmed and compared as a whole: " 10501 " is in
// the list, while its beginning "1050" is not.
TEST(ReportDates, DateRule) {
    for (const char* id : {"-1", " 10501 ", "100303", "181", "127"})
        EXPECT_EQ(QelRetailRpt::GetRptDateRule(id), 1) << id;
    for (const char* id : {"10801", "10809", "", "1050", "abc"}) EXPECT_EQ(QelRetailRpt::GetRptDateRule(id), 0) << id;
}

// The controls are created by add as the members are initialised, after the Form base exists, and
// the members only refer to them. The control names matter, because the session scripts address
// the pickers and the button by them.
class PeriodForm : public ui::Form {
public:
    PeriodForm() : Form("frmPeriod") {}
    ui::DateTimePicker& DtpBDate = add<ui::DateTimePicker>("DtpBDate");
    ui::DateTimePicker& DtpEDate = add<ui::DateTimePicker>("DtpEDate");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
};

Variant day(int y, int m, int d) { return Variant(vb::DateSerial(y, m, d)); }

TEST_F(Module, DateRangePairCorrectsAndTells) {
    struct Case {
        Variant begin, end;
        std::vector<std::string> messages;
        Variant newBegin, newEnd;
    };
    // With a minimum of 2000-01-01, a date below it is raised to it. Two equal dates below the
    // minimum produce a message about the end date only, yet both are corrected. A begin after the
    // end pulls the end up: 2024-03-09 and 2024-03-01 become 2024-03-09 twice. A valid pair is
    // left as it is.
    const std::vector<Case> cases = {
        {day(1999, 12, 30),
         day(1999, 12, 31),
         {"[起始日期]和[截至日期]都不能小于系统最小时间。"},
         day(2000, 1, 1),
         day(2000, 1, 1)},
        {day(1999, 12, 31), day(1999, 12, 31), {"[截至日期]不能小于系统最小时间。"}, day(2000, 1, 1), day(2000, 1, 1)},
        {day(2024, 3, 9), day(2024, 3, 1), {"[起始日期]不能大于[截至日期]。"}, day(2024, 3, 9), day(2024, 3, 9)},
        {day(1999, 1, 1), day(2024, 3, 1), {"[起始日期]不能小于系统最小时间。"}, day(2000, 1, 1), day(2024, 3, 1)},
        {day(2024, 3, 1), day(2024, 3, 9), {}, day(2024, 3, 1), day(2024, 3, 9)},
    };
    for (const Case& c : cases) {
        std::string script;
        // Each expected message becomes a dialog to wait for and an OK to close it. The session
        // has to exist before the validation runs, since that is when the dialogs come up.
        for (auto& m : c.messages) script += "expect dialog " + m + "\nanswer OK\n";
        ui::Session s(script);
        auto form = std::make_shared<PeriodForm>();
        form->show();
        // Declared after the form, so it is destroyed before the local form pointer lets go of the
        // pickers it is attached to.
        QelRetailRpt::ClsDtpickerRange pair;
        pair.attach(form->DtpBDate, form->DtpEDate, "10801", true);
        form->DtpBDate.setValue(c.begin);
        form->DtpEDate.setValue(c.end);
        // Returns true only when there was nothing to tell; a corrected pair still counts as
        // false.
        EXPECT_EQ(pair.DTPickerValidateAfterLostFocus(true), c.messages.empty());
        EXPECT_EQ(form->DtpBDate.value().toDate(), c.newBegin.toDate());
        EXPECT_EQ(form->DtpEDate.value().toDate(), c.newEnd.toDate());
        EXPECT_TRUE(s.finished());
        form->unload();
    }
}

TEST_F(Module, DateRangePairWatchesThePickersAndKnowsItsMinimum) {
    // No validation is called by hand here. Setting the end to 2024-02-01 while the begin is
    // 2024-03-05 has no effect until the focus moves to cmdOK; then the message appears and the
    // end becomes 2024-03-05.
    ui::Session s(
        "focus DtpEDate\nset DtpEDate 2024-02-01\nfocus cmdOK\n"
        "expect dialog [起始日期]不能大于[截至日期]。\nanswer OK\nexpect DtpEDate 2024-03-05\n");
    auto form = std::make_shared<PeriodForm>();
    form->DtpBDate.setValue(day(2024, 3, 5));
    form->DtpEDate.setValue(day(2024, 3, 9));
    form->show();
    QelRetailRpt::ClsDtpickerRange pair;
    pair.attach(form->DtpBDate, form->DtpEDate, "10801");
    // The name of the minimum goes with the date rule of the report: 10801 has rule 0 and uses the
    // control's minimum, while 10501, attached further down, has rule 1 and uses the start of the
    // account set.
    EXPECT_EQ(pair.minimumName(), "控件最小时间");
    s.run();
    EXPECT_TRUE(s.finished());

    // Reports that may not precede the account set's start read its first day.
    QelRetailRpt::ClsDtpickerRange started;
    started.attach(form->DtpBDate, form->DtpEDate, "10501");
    std::string first, last;
    QelRetailRpt::GetStartPeriodDates(first, last);
    // Stops here when there is no start period, since the comparison of dates below would then
    // prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(started.minimumName(), "账套启用日期");
    // The pair holds a date and GetStartPeriodDates returns text, so the date is formatted before
    // the two are compared.
    EXPECT_EQ(vb::Format(Variant(started.minimumDate()), "yyyy-mm-dd"), first);
    form->unload();
}

}  // namespace
