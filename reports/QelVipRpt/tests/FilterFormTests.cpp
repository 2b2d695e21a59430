// The member filter forms: the keys each collects, by the shop's role, and
// what a loaded scheme does to them.
#include <gtest/gtest.h>

#include "QelRetailRpt/ReportClasses.h"
#include "QelRetailRpt/RptFilterForm.h"
#include "QelVipRpt/MemberCatalogue.h"
#include "VipReportShop.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/NumericBox.h"
#include "ui/Session.h"
#include "ui/TextBox.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;
using viptest::dictionary;
using viptest::VipReportShop;

// Builds a form from the catalogue by its report number, gives it that number and only then loads
// it, without showing it. The tests drive the loaded form as the filter window would, by raising
// events on its VyxRptFilter control: they load a scheme, collect the values into a dictionary,
// reset, or ask for a lookup, and then compare keys, values and controls. The shop has to be set
// up before this is called, because loading reads its role.
std::shared_ptr<QelRetailRpt::RptFilterForm> loadedForm(int32_t id) {
    auto form = QelRetailRpt::createFilterForm(QelVipRpt::memberCatalogue(), id);
    form->setRptID(id);
    form->load();
    return form;
}
// The dictionary travels as a shared object in the event's single argument, so what the form
// writes is seen by the caller through its own pointer. ResetControls is raised with a null one.
void raiseOn(ui::Form& form, const char* event, std::shared_ptr<lumo::Dictionary> d) {
    Variant arg(d);
    form.control("VyxRptFilter").events().raise(event, std::span<Variant>(&arg, 1));
}
// Starts from an empty dictionary on every call, so the keys found are exactly those this
// collection wrote.
std::shared_ptr<lumo::Dictionary> collectedFrom(ui::Form& form) {
    auto d = lumo::Dictionary::create();
    raiseOn(form, "CollectControls", d);
    return d;
}
// Dictionary positions count from 1. Each key is followed by a comma, the last one too, which is
// why the expected strings end in one.
std::string keysOf(const lumo::Dictionary& d) {
    std::string out;
    for (int32_t i = 1; i <= d.count(); ++i) out += d.key(i) + ",";
    return out;
}
ui::TextBox& box(ui::Form& form, int i) { return static_cast<ui::TextBox&>(form.control("txtItem", i)); }
ui::ComboBox& groupList(ui::Form& form) { return static_cast<ui::ComboBox&>(form.control("cboGroup")); }
std::vector<std::string> groupTexts(ui::Form& form) {
    std::vector<std::string> texts;
    for (int i = 0; i < groupList(form).listCount(); ++i) texts.push_back(groupList(form).list(i));
    return texts;
}
// The list number and condition the form answers for a box.
std::pair<Variant, Variant> lookupOf(ui::Form& form, int index) {
    // The handler answers by writing into the second and third arguments. They start as -1 and
    // "passed", so a box without a lookup can be told from one that was answered.
    Variant args[] = {
        Variant(std::static_pointer_cast<automation::Object>(form.control("txtItem", index).self<ui::Control>())),
        Variant(-1), Variant(std::string("passed"))};
    form.control("VyxRptFilter").events().raise("RequestLookup", std::span<Variant>(args, 3));
    return {args[1], args[2]};
}

class MemberFilterForms : public ::testing::Test {
protected:
    // The session is a member of the fixture, so each test gets a fresh one that is there before
    // its shop and forms and outlives them.
    ui::Session s_;
};

TEST_F(MemberFilterForms, StatementFormSendsYearMonthAndBranchesByRole) {
    struct Case {
        ShopRole role;
        bool shareAtHeadOffice;
        const char* branchKeys;  // after a scheme with branches 05..06 was loaded
    };
    // The loaded scheme asks for branches 05 to 06. Head office sharing cards keeps 05, a branch
    // with its own cards puts its own 01 in place, and the other two roles send an empty branch.
    const Case cases[] = {{ShopRole::BranchSharedOnline, false, ""},
                          {ShopRole::HeadOffice, true, "05"},
                          {ShopRole::BranchOwnCards, false, "01"},
                          {ShopRole::StandAlone, false, ""}};
    for (const Case& c : cases) {
        VipReportShop shop(c.role);
        if (c.shareAtHeadOffice) VipReportShop::bag().setItem("SVCardShareType", true);
        auto form = loadedForm(10901);
        auto first = collectedFrom(*form);
        EXPECT_EQ(keysOf(*first),
                  "Year,Month,BBranchNum,EBranchNum,BVipNum,EVipNum,BVipTypeNum,EVipTypeNum,VipName,"
                  "ShowSumOnly,ShowVipDo,");
        EXPECT_EQ(first->item("Year").toLong(), vb::Year(vb::Today()));
        // The month is compared as a Double, the year as a Long. Below, the month is loaded as the
        // text "4" and has to come back as the number 4.
        EXPECT_EQ(first->item("Month").toDouble(), vb::Month(vb::Today()));

        raiseOn(*form, "LoadControls",
                dictionary({{"Year", 2023},
                            {"Month", "4"},
                            {"BBranchNum", "05"},
                            {"EBranchNum", "06"},
                            {"VipName", "O'Neil"},
                            {"ShowVipDo", 1}}));
        auto d = collectedFrom(*form);
        EXPECT_EQ(d->item("Year").toLong(), 2023);
        EXPECT_EQ(d->item("Month").toDouble(), 4);
        EXPECT_EQ(d->item("BBranchNum").toString(), c.branchKeys) << static_cast<int>(c.role);
        EXPECT_EQ(d->item("VipName").toString(), "O'Neil");
        // The flag must be collected as a 16-bit Integer, whatever type the scheme gave it.
        EXPECT_EQ(d->item("ShowVipDo").type(), automation::VarType::Integer);
        EXPECT_FALSE(form->control("lbl", 0).visible());

        // Despite its name, DtpEDate on this form is the numeric box of the month.
        static_cast<ui::NumericBox&>(form->control("DtpEDate")).setText("x");
        EXPECT_EQ(collectedFrom(*form)->item("Month").toDouble(), 0) << "no number is month 0";
        // A loaded scheme without a year keeps the box; without a month shows this month.
        raiseOn(*form, "LoadControls", dictionary({}));
        EXPECT_EQ(collectedFrom(*form)->item("Year").toLong(), 2023);
        EXPECT_EQ(collectedFrom(*form)->item("Month").toDouble(), vb::Month(vb::Today()));
    }
}

TEST_F(MemberFilterForms, StatementRowsMoveUpOnceAndFromBoxesFillEmptyToBoxes) {
    VipReportShop shop(ShopRole::BranchOwnCards);
    auto form = loadedForm(10901);
    const int cardRowTop = form->control("lbl", 1).top();
    const int nameRowTop = form->control("lbl", 3).top();
    // Loads three times because each load runs the code that closes the gap of the hidden branch
    // row. The card row must end 210 higher, not 630, and the name row 165, not 495.
    for (int i = 0; i < 3; ++i) raiseOn(*form, "LoadControls", dictionary({}));
    EXPECT_EQ(form->control("lbl", 1).top(), cardRowTop - 210);
    EXPECT_EQ(form->control("lbl", 3).top(), nameRowTop - 165);

    form->show();
    // Leaving a from-box is what fills its to-box, so the script has to move the focus on after
    // each entry. The number is typed with blanks around it and arrives in box 3 without them.
    // Leaving box 5 fills box 6 in the same way.
    s_.run("focus txtItem(2)\ntype \" 8800000001 \"\nfocus txtItem(5)\ntype 01\nfocus txtItem(4)\n");
    EXPECT_EQ(box(*form, 3).text(), "8800000001") << "the card range's to-box was empty when the from-box was left";
    EXPECT_EQ(box(*form, 6).text(), "01");
    // The from-box is entered and left again with the to-box already holding another number, which
    // must not be overwritten.
    s_.run("set txtItem(3) 8800000009\nfocus txtItem(2)\nfocus txtItem(4)\n");
    EXPECT_EQ(box(*form, 3).text(), "8800000009") << "a filled to-box keeps its text";
    // The card type's to-box is index 6 (its button 4, also the name box's index).
    EXPECT_EQ(lookupOf(*form, 6).first.toLong(), 51);
    // Box 4 takes a typed name, so the -1 passed in comes back unchanged.
    EXPECT_EQ(lookupOf(*form, 4).first.toLong(), -1);
    EXPECT_EQ(lookupOf(*form, 2).second.toString(), " FDeleted=0 ");
    form->unload();
}

TEST_F(MemberFilterForms, ConsumptionFormOffersGroupingsByRoleAndNeverDropsTheGrouping) {
    {
        // The inner block ends the head office shop before the branch shop below is set up.
        VipReportShop shop(ShopRole::HeadOffice);
        // The setting has to be in place before the form loads, since the grouping list is filled
        // at load and offers "消费分店" only at a head office that shares cards.
        VipReportShop::bag().setItem("SVCardShareType", true);
        auto form = loadedForm(10902);
        EXPECT_EQ(groupTexts(*form), (std::vector<std::string>{"会员卡号", "消费分店", "卡类别", "业务员"}));
        EXPECT_EQ(lookupOf(*form, 0).second.toString(), " x2.FParentID=0 ");
    }
    VipReportShop shop(ShopRole::BranchSharedOnline);
    auto form = loadedForm(10902);
    EXPECT_EQ(groupTexts(*form), (std::vector<std::string>{"会员卡号", "卡类别", "业务员"}));
    // A scheme saved at head office, grouped by consuming branch.
    raiseOn(*form, "LoadControls",
            dictionary({{"BDate", "2024-05-01"},
                        {"EDate", "2024-05-03"},
                        {"BVipNum", ""},
                        {"EVipNum", "8800000007"},
                        {"GroupBy", 1},
                        {"SumOnly", 1}}));
    // The list at a branch carries the values 0, 2 and 3. The scheme's 1 is not among them, so
    // nothing is selected, yet collecting still has to send a grouping, as checked below.
    EXPECT_EQ(groupList(*form).listIndex(), -1);
    auto d = collectedFrom(*form);
    EXPECT_EQ(keysOf(*d), "BDate,EDate,BVipNum,EVipNum,VipName,BBranchNum,EBranchNum,GroupBy,SumOnly,");
    // The scheme gave only a day; the collected text has the time as well, which is midnight for
    // both ends.
    EXPECT_EQ(d->item("BDate").toString(), "2024-05-01 00:00:00");
    EXPECT_EQ(d->item("EDate").toString(), "2024-05-03 00:00:00");
    EXPECT_EQ(d->item("BVipNum").toString(), "8800000007") << "one bound is a range of one card";
    EXPECT_EQ(d->item("EVipNum").toString(), "8800000007");
    // The scheme named no branch. Loading wrote the shop's own number into the hidden boxes, and
    // it is collected from there.
    EXPECT_EQ(d->item("BBranchNum").toString(), "01");
    EXPECT_EQ(d->item("GroupBy").toLong(), 0) << "the first grouping offered";
    EXPECT_EQ(d->item("SumOnly").toLong(), 1);
    EXPECT_EQ(lookupOf(*form, 1).second.toString(), " x2.FParentID=0 ");
}

// Runs the same steps over three forms: reset and collect, then load a foreign scheme and collect
// again. The dates show which form works in whole minutes and which ones keep the seconds they are
// given.
TEST_F(MemberFilterForms, DetailAndJournalFormsCoverWholeMinutesAndDays) {
    VipReportShop shop(ShopRole::BranchOwnCards);
    struct Case {
        int id;
        const char* keys;
        const char* resetEnd;
    };
    const Case cases[] = {
        {10903,
         "BDate,EDate,BVipNum,EVipNum,BItemNum,EItemNum,Bcustnum,Ecustnum,Cashier,Pos,Brand,Billnumber,"
         "BBranchNum,EBranchNum,",
         "23:59:59"},
        {10904, "BDate,EDate,BCardID,ECardID,BItemNum,EItemNum,BTypeID,ETypeID,BStockNo,EStockNo,GroupBy,SumOnly,",
         "23:59:59"},
        {10905, "BDate,EDate,BCardID,ECardID,BTypeID,ETypeID,BStockNo,EStockNo,GroupBy,SumOnly,", "23:59:59"},
    };
    for (const Case& c : cases) {
        auto form = loadedForm(c.id);
        // A reset reads nothing from a dictionary, so none is passed.
        raiseOn(*form, "ResetControls", nullptr);
        auto d = collectedFrom(*form);
        EXPECT_EQ(keysOf(*d), c.keys) << c.id;
        const std::string today = vb::Format(Variant(vb::Today()), "yyyy-mm-dd");
        EXPECT_EQ(d->item("BDate").toString(), today + " 00:00:00") << c.id;
        EXPECT_EQ(d->item("EDate").toString(), today + " " + c.resetEnd) << c.id;
        // The forms use different keys for the branch: 10903 sends BBranchNum, the other two
        // EStockNo.
        const char* branchKey = c.id == 10903 ? "BBranchNum" : "EStockNo";
        EXPECT_EQ(d->item(branchKey).toString(), "01") << c.id;
        // A scheme from another shop: its branches do not stick.
        raiseOn(*form, "LoadControls",
                dictionary({{"BDate", "2024-05-01 08:30:45"},
                            {"EDate", "2024-05-03 18:45:30"},
                            {"BStockNo", "07"},
                            {"BBranchNum", "07"},
                            {"BItemNum", "1.01"}}));
        d = collectedFrom(*form);
        EXPECT_EQ(d->item(branchKey).toString(), "01") << c.id;
        // Form 10903 replaces the seconds, so 08:30:45 becomes 08:30:00 and 18:45:30 becomes
        // 18:45:59. The other two send the seconds as loaded.
        EXPECT_EQ(d->item("BDate").toString(), c.id == 10903 ? "2024-05-01 08:30:00" : "2024-05-01 08:30:45");
        EXPECT_EQ(d->item("EDate").toString(), c.id == 10903 ? "2024-05-03 18:45:59" : "2024-05-03 18:45:30");
        if (c.id == 10905) {
            EXPECT_FALSE(d->lookup("BItemNum")) << "the top-up form has no item range";
        }
    }
    auto gifts = loadedForm(10904);
    EXPECT_EQ(groupTexts(*gifts), (std::vector<std::string>{"商品", "会员"}));
    EXPECT_EQ(lookupOf(*gifts, 5).first.toLong(), 4);
    EXPECT_EQ(lookupOf(*gifts, 11).first.toLong(), 51);
    // The branch condition here has a second part after the one that the consumption form answers
    // with.
    EXPECT_EQ(lookupOf(*gifts, 0).second.toString(), " x2.FParentID=0 and x2.Ftradetype<>1");
    auto topUps = loadedForm(10905);
    EXPECT_EQ(groupTexts(*topUps), (std::vector<std::string>{"会员"}));
    EXPECT_EQ(topUps->findControl("txtItem", 5), nullptr) << "no item boxes";
}

}  // namespace
