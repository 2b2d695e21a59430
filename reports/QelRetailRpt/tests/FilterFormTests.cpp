// The filter forms of the promotion and cashier discount queries: shown by
// the runner and accepted through the report-filter control, and their
// handling of the control's events at head office and at a branch.
#include <gtest/gtest.h>

#include "QelRetailRpt/Application.h"
#include "QelRetailRpt/ReportClasses.h"
#include "QelRetailRpt/RptFilterForm.h"
#include "ReportTestShop.h"
#include "RetailReportsShop.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Session.h"
#include "ui/TextBox.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace {

using automation::Variant;
using QelRetailRpt::Application;

// Drives the forms in two ways: a ui::Session script plays the clerk at the shown form, or the
// tests load a form unseen and raise the filter control's events themselves. CollectControls and
// LoadControls carry a dictionary that the form fills or reads.
class RetailFilterForms : public ::testing::Test {
protected:
    // The bag is reached through a static function and outlives a test, so ISBranch is set to head
    // office here and again in the destructor. Otherwise a branch test would change the forms of
    // the next one.
    RetailFilterForms() : shop_(rpttest::kRetailReportRows) {
        rpttest::ReportTestShop::bag().setItem("ISBranch", false);
    }
    ~RetailFilterForms() override { rpttest::ReportTestShop::bag().setItem("ISBranch", false); }

    // Holds until the destructor resets ISBranch, so a test that needs both settings must do head
    // office first. The tests call it before they load the form.
    static void atBranch(const char* number) {
        rpttest::ReportTestShop::bag().setItem("ISBranch", true);
        rpttest::ReportTestShop::bag().setItem("BranchNum", number);
    }
    // A loaded form of the id, not shown.
    static std::shared_ptr<QelRetailRpt::RptFilterForm> loaded(int32_t id) {
        // The caller unloads the form. Events can be raised on it without a script, as no dialog
        // is waiting.
        auto form = QelRetailRpt::createFilterForm(id);
        form->setRptID(id);
        form->load();
        return form;
    }
    // The report-filter control (named QelRptFilter on the commission form).
    static automation::Object& filterControl(ui::Form& form) {
        return form.hasControlNamed("VyxRptFilter") ? form.control("VyxRptFilter") : form.control("QelRptFilter");
    }
    static void raise(ui::Form& form, const char* event, std::shared_ptr<lumo::Dictionary> d) {
        // The Variant holds the same dictionary object as the caller, so what a handler writes
        // into it can be read from d after the call.
        Variant arg(d);
        filterControl(form).events().raise(event, std::span<Variant>(&arg, 1));
    }
    static std::shared_ptr<lumo::Dictionary> collected(ui::Form& form) {
        // A new dictionary for each call, so keys from an earlier collection cannot hide one the
        // form has stopped writing.
        auto d = lumo::Dictionary::create();
        raise(form, "CollectControls", d);
        return d;
    }
    static std::shared_ptr<lumo::Dictionary> dictionary(
        std::initializer_list<std::pair<const char*, Variant>> entries) {
        auto d = lumo::Dictionary::create();
        for (auto& [k, v] : entries) d->setItem(k, v);
        return d;
    }
    static std::string text(ui::Form& form, int box) {
        return static_cast<ui::TextBox&>(form.control("txtItem", box)).text();
    }
    static ui::ComboBox& combo(ui::Form& form) { return static_cast<ui::ComboBox&>(form.control("cboGroup")); }
    // Joins the keys in the dictionary's own order, counted from 1, with a comma after each one.
    // Comparing the result therefore checks the order and the spelling of the keys as well as
    // their presence.
    static std::string keys(const lumo::Dictionary& d) {
        std::string out;
        for (int32_t i = 1; i <= d.count(); ++i) out += d.key(i) + ",";
        return out;
    }

    rpttest::ReportTestShop shop_;
};

TEST_F(RetailFilterForms, AFilterThatCannotBeTakenIsToldAndTheFormStaysOpen) {
    ui::Session s;
    auto form = loaded(10809);
    // A value the filter's text cannot show, as a failing control would leave it.
    filterControl(*form).events().connect("CollectControls", [](std::span<Variant> a) {
        // Connected after the form has loaded, next to the form's own handler. The array put under
        // "Bad" has no text form, and that raises the type mismatch when the filter is accepted.
        std::dynamic_pointer_cast<lumo::Dictionary>(a[0].toObject())->setItem("Bad", vb::SplitArray("a b"));
    });
    // Modeless, so that show returns and the script can be run afterwards. A modal form would wait
    // here.
    form->show(ui::vbModeless);
    // Unforeseen: said so in the clerk's words, the runtime's only as the detail.
    s.run(
        "click cmdFilterOK\nexpect dialog \"程序内部出错，这一步没有做完。\\n详细信息: 13 Type mismatch\"\nanswer OK");
    EXPECT_TRUE(form->isLoaded()) << "not closed as if cancelled";
    // Together with the check above: the form is neither accepted nor closed, so the clerk can
    // correct the filter and try again.
    EXPECT_FALSE(form->result()->item("OK").toBool());
    form->unload();
}

TEST_F(RetailFilterForms, PromotionFormGivesTheRunnerItsFilterAndTheReportRuns) {
    // The script is given before the form exists and plays once showFilter opens it. The blanks
    // around 01.003 are typed on purpose: the filter must carry the number trimmed.
    ui::Session s(
        "expect form frmFilter10808\n"
        "set DtpBDate \"2024-03-01 00:00:00\"\nset DtpEDate \"2024-03-02 23:59:59\"\n"
        "focus txtItem(3)\ntype 01.002\nfocus txtItem(4)\ntype \" 01.003 \"\n"
        "click chkbyGroup\npick cboGroup 促销类型\n"
        "click VyxRptFilter OK\n");
    auto app = std::dynamic_pointer_cast<Application>(automation::CreateObject("QelRetailRpt.Application"));
    app->setRptID(10808);
    app->showFilter(true);
    ASSERT_TRUE(app->result()->item("OK").toBool());
    auto f = app->filter();
    // "OK" stands last and is not one of the form's own keys: the key lists that the other tests
    // collect straight from a form do not have it.
    EXPECT_EQ(keys(*f),
              "BDate,EDate,FPriceBillNo,BItemNumber,EItemNumber,FSupNum,BBrand,BBranchNum,EBranchNum,"
              "ByLevel,GroupBy,SumOnly,OK,");
    EXPECT_EQ(f->item("BDate").toString(), "2024-03-01 00:00:00");
    EXPECT_EQ(f->item("EDate").toString(), "2024-03-02 23:59:59");
    EXPECT_EQ(f->item("FPriceBillNo").toString(), "");
    EXPECT_EQ(f->item("EItemNumber").toString(), "01.003");
    // The type matters as well as the value: ByLevel travels as Integer and GroupBy as Long.
    EXPECT_EQ(f->item("ByLevel").type(), automation::VarType::Integer);
    EXPECT_EQ(f->item("GroupBy").type(), automation::VarType::Long);
    // 0 is the code of the first grouping, 促销类型, and does not mean that no grouping was chosen.
    EXPECT_EQ(f->item("GroupBy").toLong(), 0);
    app->getReportData();
    ASSERT_TRUE(app->result()->item("OK").toBool()) << app->result()->item("Error").toString();
    auto& rs = *app->rs();
    std::vector<std::string> types;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        types.push_back(rs.value("FDiscType").toString() + " " + vb::Format(rs.value("FSaleAmount"), "0"));
    // Each type gives a line and then its subtotal, so 4 and 8 appear twice. The last row is the
    // total, 4 + 8 = 12, and has no type.
    EXPECT_EQ(types, (std::vector<std::string>{"促销折扣 4", "促销折扣 4", "促销特价 8", "促销特价 8", " 12"}));
    // True only when the script has been played to its end, so a step that was never reached fails
    // the test.
    EXPECT_TRUE(s.finished());
}

TEST_F(RetailFilterForms, PromotionFormLoadsWhatItCanAndKeepsGroupValuesWhenUngrouped) {
    ui::Session s;
    auto form = loaded(10808);
    auto& picker = static_cast<ui::DateTimePicker&>(form->control("DtpEDate"));
    // Kept for comparison, because the end date loaded next is no date and must leave the picker
    // as it was.
    const Variant endBefore = picker.value();
    raise(*form, "LoadControls",
          dictionary({{"BDate", "2024-03-05 08:00:00"},
                      {"EDate", "no date"},
                      {"FPriceBillNo", "P1"},
                      {"BBranchNum", "01"},
                      {"EBranchNum", "02"},
                      {"BBrand", "鲜果"},
                      {"GroupBy", 2},
                      {"SumOnly", 1}}));
    EXPECT_EQ(picker.value().toDate(), endBefore.toDate());
    EXPECT_EQ(text(*form, 2), "P1");
    EXPECT_EQ(combo(*form).listIndex(), 2);
    auto& grouped = static_cast<ui::CheckBox&>(form->control("chkbyGroup"));
    EXPECT_EQ(grouped.value(), 0);  // "ByLevel" absent
    form->show();
    // The box for grouping is not ticked, so the list is off, yet its entry is still collected
    // below.
    EXPECT_FALSE(combo(*form).enabled());
    auto f = collected(*form);
    EXPECT_EQ(f->item("BDate").toString(), "2024-03-05 08:00:00");
    EXPECT_EQ(f->item("BBranchNum").toString(), "01");
    EXPECT_EQ(f->item("GroupBy").toLong(), 2);  // kept while the list is off
    EXPECT_EQ(f->item("SumOnly").toLong(), 1);

    // No entry has the code 9, so the list ends without a selection instead of keeping entry 2
    // from the load before.
    raise(*form, "LoadControls", dictionary({{"GroupBy", 9}}));
    EXPECT_EQ(combo(*form).listIndex(), -1);
    // ResetControls is raised without arguments, unlike the events that carry a dictionary.
    filterControl(*form).events().raise("ResetControls");
    EXPECT_EQ(combo(*form).listIndex(), 0);
    form->unload();
}

TEST_F(RetailFilterForms, LookupsNameTheListOfEachBox) {
    ui::Session s;
    struct Case {
        int32_t id;
        int box;
        int32_t listNo;  // 0: left alone
        std::string condition;
    };
    // The condition is compared with its leading and trailing blank. List 5 comes with it on some
    // forms and without it on others (10801, 10803, 10804), so the condition cannot be derived
    // from the list number.
    const std::vector<Case> cases = {
        {10808, 0, 5, " x2.FParentID=0 "},
        {10808, 1, 5, " x2.FParentID=0 "},
        {10808, 2, 0, ""},
        {10808, 3, 4, ""},
        {10808, 5, 8, ""},
        {10808, 6, 713, ""},
        {10809, 1, 5, " x2.FParentID=0 "},
        {10809, 2, 49, ""},
        {10809, 3, 49, ""},
        {10809, 5, 4, ""},
        {10809, 6, 8, ""},
        {10809, 7, 713, ""},
        {10801, 0, 0, ""},
        {10801, 4, 622, ""},
        {10801, 5, 47, ""},
        {10801, 6, 50, ""},
        {10801, 11, 5, ""},
        {10804, 1, 49, ""},
        {10804, 3, 5, ""},
        {10803, 0, 4, ""},
        {10803, 3, 5, ""},
        {10803, 4, 0, ""},
        {10803, 5, 8, ""},
        {10803, 6, 713, ""},
        {10803, 9, 5, ""},
        {10802, 0, 49, ""},
        {10802, 2, 47, ""},
        {10802, 3, 624, ""},
        {10802, 4, 50, ""},
        {10802, 5, 0, ""},
        {10802, 8, 5, " x2.FParentID=0 "},
        {10818, 9, 5, " x2.FParentID=0 "},
        {10601, 4, 5, " x2.FParentID=0 "},
        {10601, 1, 5, " x2.FParentID=0 "},
        {10601, 2, 4, ""},
        {10805, 1, 622, ""},
        {10805, 5, 5, " x2.FParentID=0 "},
        {10805, 6, 0, ""},
        {10805, 8, 3, ""},
    };
    for (const Case& c : cases) {
        auto form = loaded(c.id);
        // The handler answers through the arguments: it is given the box and writes the list
        // number and the condition into the second and third. They start as 0 and empty, which is
        // what a box without a list must leave.
        Variant args[] = {
            Variant(std::static_pointer_cast<automation::Object>(form->control("txtItem", c.box).self<ui::Control>())),
            Variant(int32_t{0}), Variant(std::string()), Variant()};
        filterControl(*form).events().raise("RequestLookup", std::span<Variant>(args, 4));
        EXPECT_EQ(args[1].toLong(), c.listNo) << c.id << " box " << c.box;
        EXPECT_EQ(args[2].toString(), c.condition) << c.id << " box " << c.box;
        form->unload();
    }
}

TEST_F(RetailFilterForms, AtABranchTheBranchIsTheShopsOwn) {
    struct Case {
        int32_t id;
        int fromBox;
        const char* fromKey;
        const char* toKey;
        bool ownBranch = true;  // false: the boxes stay and travel as typed
        int32_t groupBy = 1;    // a grouping the form offers
    };
    // Head office comes first: once atBranch has been called, the setting stays for the rest of
    // the test.
    for (bool branch : {false, true}) {
        if (branch) atBranch("02");
        ui::Session s;
        // 10804 loads grouping 0 where the others load 1. 10601 is the exception to the rule under
        // test: its boxes for the sending branch stay visible and editable at a branch too.
        for (const Case& c :
             {Case{10801, 8, "BBranchNum", "EBranchNum"}, Case{10804, 2, "BBranchNum", "EBranchNum", true, 0},
              Case{10803, 8, "BBranchNum", "EBranchNum"}, Case{10802, 8, "BBranchNum", "EBranchNum"},
              Case{10818, 8, "BBranchNum", "EBranchNum"}, Case{10601, 4, "BoutBranchNum", "EoutBranchNum", false},
              Case{10805, 4, "BBranch", "EBranch"}, Case{10808, 0, "BBranchNum", "EBranchNum"},
              Case{10809, 0, "BBranchNum", "EBranchNum"}}) {
            auto form = loaded(c.id);
            // The journal and the cashier summary never show their branch row.
            const bool shown = (!branch || !c.ownBranch) && c.id != 10801 && c.id != 10804 && c.id != 10802;
            EXPECT_EQ(form->control("txtItem", c.fromBox).visible(), shown) << c.id;
            EXPECT_EQ(form->control("cmdItem", c.fromBox + 1).visible(), shown) << c.id;
            // GroupBy is loaded along with the branch because form 10803 refuses to be collected
            // while its list has no selection.
            raise(*form, "LoadControls", dictionary({{c.fromKey, "01"}, {c.toKey, "01"}, {"GroupBy", c.groupBy}}));
            // The foreign number gets in by both ways, loaded and typed. At branch 02 the filter
            // must still say 02 for both ends, while 10601 passes on the 01 it was given.
            static_cast<ui::TextBox&>(form->control("txtItem", c.fromBox)).setText("01");
            static_cast<ui::TextBox&>(form->control("txtItem", c.fromBox + 1)).setText("01");
            auto f = collected(*form);
            EXPECT_EQ(f->item(c.fromKey).toString(), branch && c.ownBranch ? "02" : "01") << c.id;
            EXPECT_EQ(f->item(c.toKey).toString(), branch && c.ownBranch ? "02" : "01") << c.id;
            form->unload();
        }
    }
}

TEST_F(RetailFilterForms, JournalSummaryAndCommissionFormsWriteTheirKeys) {
    ui::Session s;
    struct Case {
        int32_t id;
        std::string keys;
        std::string begin;
        std::string end;
    };
    // The forms treat the same two times differently. 10801 widens them to whole minutes: 14:37:21
    // becomes 14:37:00 and 08:05:09 becomes 08:05:59. 10804 and 10803 keep the seconds, and 10805
    // keeps the day alone.
    const std::vector<Case> cases = {
        {10801,
         "BDate,EDate,BLowNo,BItemNumber,EItemNumber,BStockNumber,EStockNumber,BCashier,BSaler,BPos,BMCNumber,BBrand,"
         "BBranchNum,EBranchNum,",
         "2024-03-05 14:37:00", "2024-03-06 08:05:59"},
        {10804, "BDate,EDate,BCashier,eCASHIER,BBranchNum,EBranchNum,GroupBy,ShowByDay,", "2024-03-05 14:37:21",
         "2024-03-06 08:05:09"},
        {10803,
         "BDate,EDate,BItemNumber,EItemNumber,BStock,eStock,ItemName,BSupply,BBrand,BBranchNum,EBranchNum,"
         "GroupBy,ClassLevel,SumOnly,",
         "2024-03-05 14:37:21", "2024-03-06 08:05:09"},
        {10805,
         "BDate,EDate,BItemNumber,EItemNumber,BSaleMan,ESaleMan,BBusinessMan,EBusinessMan,BBranch,EBranch,"
         "BarCode,GroupBy,DisSumOnly,",
         "2024-03-05", "2024-03-06"},
    };
    for (const Case& c : cases) {
        auto form = loaded(c.id);
        // A date that is no date leaves its picker alone; the rest loads.
        raise(*form, "LoadControls",
              dictionary({{"BDate", "2024-03-05 14:37:21"},
                          {"EDate", "2024-03-06 08:05:09"},
                          {"BItemNumber", " 01.001 "},
                          {"BSaleman", "0001"},
                          {"GroupBy", 0}}));
        auto f = collected(*form);
        EXPECT_EQ(keys(*f), c.keys) << c.id;
        EXPECT_EQ(f->item("BDate").toString(), c.begin) << c.id;
        EXPECT_EQ(f->item("EDate").toString(), c.end) << c.id;
        if (c.id != 10804) {
            // Loaded with blanks on both sides and collected without them. 10804 is left out
            // because it has no item keys.
            EXPECT_EQ(f->item("BItemNumber").toString(), "01.001") << c.id;
        }
        if (c.id == 10805) {
            // Loaded as "BSaleman" and collected as "BSaleMan": a key is found whatever its
            // capitals.
            EXPECT_EQ(f->item("BSaleMan").toString(), "0001");
        }
        if (c.id != 10801) {
            EXPECT_EQ(f->item("GroupBy").type(), automation::VarType::Long) << c.id;
        }
        // 30 February does not exist, so the picker must keep the date loaded before, neither
        // cleared nor moved on to 1 March.
        raise(*form, "LoadControls", dictionary({{"BDate", "2024-02-30"}}));
        EXPECT_EQ(collected(*form)->item("BDate").toString(), c.begin) << c.id;
        form->unload();
    }
}

TEST_F(RetailFilterForms, SummaryFormOffersItsGroupingsAndTheClassLevelOnlyForClasses) {
    // Two levels of class 4, with 3 the deepest, and one item of class 1 at level 7. The last one
    // must not count: a bound of 7 would mean that the item class was ignored.
    shop_.open()->execute(
        "insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel) values (1, 4, '01', '水果', 0, "
        "1);"
        "insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel) values (1001, 4, '01.001', "
        "'苹果', 1, 3);"
        "insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel) values (9, 1, '9', '客户', 0, "
        "7);");
    struct Case {
        bool branch;
        std::vector<std::string> captions;
        int classEntry;  // the list index of 商品类别
    };
    // 商品类别 is entry 2 at head office and entry 6 at a branch, yet its GroupBy is 2 in both. The
    // filter carries the entry's code, not its place in the list.
    const std::vector<Case> cases = {
        {false, {"商品", "收银员", "商品类别"}, 2},
        {true, {"商品", "营业员", "收银员", "会员卡", "供应商", "品牌", "商品类别", "会员类别"}, 6},
    };
    for (const Case& c : cases) {
        if (c.branch) atBranch("02");
        ui::Session s;
        auto form = loaded(10803);
        auto& groups = combo(*form);
        std::vector<std::string> captions;
        for (int i = 0; i < groups.listCount(); ++i) captions.push_back(groups.list(i));
        EXPECT_EQ(captions, c.captions);
        auto& level = form->control("itClassLevel");
        EXPECT_FALSE(level.enabled());
        groups.setListIndex(c.classEntry);
        // Choosing the entry is enough to switch the class level on, without the form being shown.
        // Choosing 收银员 below switches it off again.
        EXPECT_TRUE(level.enabled());
        EXPECT_EQ(level.get("Max").toDouble(), 3);  // the deepest item level of class 4
        auto f = collected(*form);
        EXPECT_EQ(f->item("GroupBy").toLong(), 2);
        groups.setListIndex(c.branch ? 2 : 1);  // 收银员
        EXPECT_FALSE(level.enabled());
        EXPECT_EQ(collected(*form)->item("GroupBy").toLong(), 1);

        // A loaded code the list lacks leaves no entry chosen: the filter is
        // refused with why, not taken without its grouping and what follows.
        raise(*form, "LoadControls",
              dictionary({{"GroupBy", 9}, {"SumOnly", 1}, {"ClassLevel", 2}, {"ItemName", "果"}}));
        EXPECT_EQ(groups.listIndex(), -1);
        // Caught by hand and not only expected, because the text shown to the clerk is part of
        // what is tested. Reaching ADD_FAILURE means that a filter came back without its grouping.
        try {
            collected(*form);
            ADD_FAILURE() << "a filter without its grouping";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.description(), "请选择汇总依据。");
        }
        filterControl(*form).events().raise("ResetControls");
        EXPECT_EQ(groups.listIndex(), 0);
        // The value loaded beside the unknown code 9: the refusal did not cost the other settings.
        EXPECT_EQ(collected(*form)->item("SumOnly").toLong(), 1);
        form->unload();
    }
    // No item class yet: the bound stays 5.
    shop_.open()->execute("delete from t_Item where FItemClassID = 4");
    ui::Session s;
    auto form = loaded(10803);
    combo(*form).setListIndex(2);
    EXPECT_EQ(form->control("itClassLevel").get("Max").toDouble(), 5);
    form->unload();
}

TEST_F(RetailFilterForms, JournalReceiptsAndTransferFormsWriteTheirKeysAndFormats) {
    ui::Session s;
    struct Case {
        int32_t id;
        std::string keys;
        std::string begin;  // as the filter carries it
        std::string end;
    };
    // 10802 widens to whole minutes (08:30:45 becomes 08:30:00, 18:45:10 becomes 18:45:59) and
    // 10818 keeps the day alone. 10601 keeps the seconds.
    const std::vector<Case> cases = {
        {10802, "BDate,EDate,BCashier,eCASHIER,BPos,BPayWay,BMCNumber,BCardNumber,BBranchNum,EBranchNum,",
         "2024-05-01 08:30:00", "2024-05-03 18:45:59"},
        {10818, "BDate,EDate,BBranchNum,EBranchNum,", "2024-05-01", "2024-05-03"},
        {10601, "BDate,EDate,BBranchNum,EBranchNum,BoutBranchNum,EoutBranchNum,BItemNumber,EItemNumber,disstatus,",
         "2024-05-01 08:30:45", "2024-05-03 18:45:10"},
    };
    for (const Case& c : cases) {
        auto form = loaded(c.id);
        raise(*form, "LoadControls",
              dictionary({{"BDate", "2024-05-01 08:30:45"},
                          {"EDate", "2024-05-03 18:45:10"},
                          {"ECashier", "0201"},
                          {"BoutBranchNum", "01"},
                          {"EoutBranchNum", "05"}}));
        auto f = collected(*form);
        EXPECT_EQ(keys(*f), c.keys) << c.id;
        const bool dates = c.id == 10601;  // date values, not text
        // Brings the date values of 10601 into the text form of the table, so one comparison
        // serves the three forms. The isDate check keeps this from hiding a wrong type.
        auto shown = [&](const Variant& v) { return dates ? vb::Format(v, "yyyy-mm-dd hh:nn:ss") : v.toString(); };
        EXPECT_EQ(f->item("BDate").isDate(), dates) << c.id;
        EXPECT_EQ(shown(f->item("BDate")), c.begin) << c.id;
        EXPECT_EQ(shown(f->item("EDate")), c.end) << c.id;
        raise(*form, "LoadControls", dictionary({{"BDate", "2024-02-30"}}));
        EXPECT_EQ(shown(collected(*form)->item("BDate")), c.begin) << c.id;
        if (c.id == 10802) {
            // Loaded as "ECashier", the other spelling of the key the form writes.
            EXPECT_EQ(f->item("eCASHIER").toString(), "0201");
        }
        if (c.id == 10601) {
            EXPECT_EQ(f->item("BoutBranchNum").toString(), "01");
            EXPECT_EQ(f->item("EoutBranchNum").toString(), "05");
            EXPECT_EQ(f->item("disstatus").type(), automation::VarType::Long);
        }
        form->unload();
    }

    // The transfer status: a number; a loaded status no entry has selects
    // none, and then every status is asked for.
    auto form = loaded(10601);
    EXPECT_EQ(combo(*form).listCount(), 3);
    combo(*form).setListIndex(2);
    EXPECT_EQ(collected(*form)->item("disstatus").toLong(), 2);
    raise(*form, "LoadControls", dictionary({{"disstatus", 5}}));
    EXPECT_EQ(combo(*form).listIndex(), -1);
    // Unlike form 10803, which refuses to be collected without a selection, this form gives 0 when
    // nothing is selected.
    EXPECT_EQ(collected(*form)->item("disstatus").toLong(), 0);
    form->unload();

    // Reset sets the end of the period only.
    for (int32_t id : {10802, 10818}) {
        auto reset = loaded(id);
        auto& begin = static_cast<ui::DateTimePicker&>(reset->control("DtpBDate"));
        auto& end = static_cast<ui::DateTimePicker&>(reset->control("DtpEDate"));
        // Serial 45352 is 2024-03-01, a day in the past, so a reset that also touched the
        // beginning would show.
        begin.setValue(Variant(automation::Date{45352.0}));
        filterControl(*reset).events().raise("ResetControls");
        EXPECT_EQ(begin.value().toDate().serial, 45352.0) << id;
        // 10802 works with times and must end at the last minute of today. 10818 works with whole
        // days, so its end is today at midnight.
        EXPECT_EQ(vb::Format(end.value(), "hh:nn"), id == 10802 ? "23:59" : "00:00") << id;
        EXPECT_EQ(vb::Format(end.value(), "yyyy-mm-dd"), vb::Format(Variant(vb::Today()), "yyyy-mm-dd")) << id;
        reset->unload();
    }
}

TEST_F(RetailFilterForms, CommissionFormTellsWhetherItWasAcceptedWhileOpening) {
    // The commission form's control is named QelRptFilter, so the script clicks that name. The
    // dates are given without a time.
    ui::Session s(
        "expect form frmFilter10805\nset DtpBDate 2024-03-01\nset DtpEDate 2024-03-02\n"
        "pick cboGroup 营业员+商品\nclick QelRptFilter OK\n");
    auto app = std::dynamic_pointer_cast<Application>(automation::CreateObject("QelRetailRpt.Application"));
    app->setRptID(10805);
    app->showFilter(true);
    ASSERT_TRUE(app->result()->item("OK").toBool());
    EXPECT_FALSE(app->filter()->item("OpenNew").toBool());
    EXPECT_EQ(app->filter()->item("EDate").toString(), "2024-03-02");
    app->getReportData();
    ASSERT_TRUE(app->result()->item("OK").toBool()) << app->result()->item("Error").toString();
    // Per salesclerk and item: the first subtotal is salesclerk 0001's apples.
    auto& rs = *app->rs();
    rs.moveFirst();
    while (!rs.eof() && rs.value("FSumSort").toLong() < 101) rs.moveNext();
    // Stops the test when no subtotal was found; reading a field after the last row would be an
    // error of its own.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value("Fsalemanno").toString() + " " + rs.value("Fitemno").toString() + " " +
                  vb::Format(rs.value("FSalemoney"), "0"),
              "0001 01.001 18");
    EXPECT_TRUE(s.finished());
}

TEST_F(RetailFilterForms, CashierDiscountFormReadsItsOwnSchemes) {
    ui::Session s;
    auto form = loaded(10809);
    EXPECT_EQ(combo(*form).listCount(), 1);
    EXPECT_EQ(combo(*form).listIndex(), 0);
    // The upper cashier is written "eCASHIER" and read back as "ECashier";
    // a scheme without "SumOnly" ticks summary rows only, one without
    // "GroupBy" leaves the list without a selection.
    raise(*form, "LoadControls", dictionary({{"BCashier", "0101"}, {"eCASHIER", "0201"}, {"BItemNumber", "01.001"}}));
    // Box 3 is the upper cashier. The scheme spells the key "eCASHIER", and the form must find it
    // all the same.
    EXPECT_EQ(text(*form, 3), "0201");
    EXPECT_EQ(text(*form, 4), "01.001");
    EXPECT_EQ(static_cast<ui::CheckBox&>(form->control("chkShowSumOnly")).value(), 1);
    EXPECT_EQ(combo(*form).listIndex(), -1);
    // Selects the only entry again, because the load has just cleared the selection. Its code is 1
    // although its index is 0, as the GroupBy check below shows.
    combo(*form).setListIndex(0);
    auto f = collected(*form);
    EXPECT_EQ(keys(*f),
              "BDate,EDate,BBranchNum,EBranchNum,BCashier,eCASHIER,BItemNumber,EItemNumber,FSupNum,BBrand,"
              "GroupBy,SumOnly,");
    EXPECT_EQ(f->item("ECashier").toString(), "0201");
    EXPECT_EQ(f->item("GroupBy").toLong(), 1);
    form->unload();
}

TEST_F(RetailFilterForms, CancelLeavesNoFilter) {
    ui::Session s("expect form frmFilter10809\nclick VyxRptFilter Cancel\n");
    auto app = std::dynamic_pointer_cast<Application>(automation::CreateObject("QelRetailRpt.Application"));
    app->setRptID(10809);
    app->showFilter(true);
    EXPECT_FALSE(app->result()->item("OK").toBool());
    // After Cancel there is no filter object at all, not an empty one, so a caller must look at
    // "OK" before it reads the filter.
    EXPECT_EQ(app->filter(), nullptr);
    EXPECT_TRUE(s.finished());
}

}  // namespace
