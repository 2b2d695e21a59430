// The card desk's module procedures over a real account set: the task lock,
// the input checks, the password check, the ladder, the look-ups and the
// head-office queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeskShop.h"
#include "ExtensionAnswer.h"
#include "QelCardManage/Application.h"
#include "QelCardManage/CardFormProcedures.h"
#include "QelCardManage/HeadOfficeQueries.h"
#include "QelCardManage/InputChecks.h"
#include "QelCardManage/MemberLists.h"
#include "QelCardManage/NetTask.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// Runs the module procedures one by one against small account sets built by DeskShop and compares
// what they return, show and throw. Where a dialog matters, the test queues its script on a
// ui::Session before the call, because the dialog must be answered while the call is still
// running. Afterwards session.finished() tells that the script was used up, and session.dialogs()
// how many dialogs were shown. The extension and gift package tests need no account set, as they
// work only on text and on a grid filled in memory.
constexpr const char* kConflict = "当前使用的功能与当前或其他用户有冲突";

TEST(CardDeskTaskLock, OneHolderPerCardUntilReleased) {
    DeskShop shop(deskRows());
    ui::Session session;
    // BeginNetTask has three outcomes: a positive handle when the card is taken, 0 when somebody
    // holds it, and -1 for task number 0. A caller that tests only for 0 would take -1 for
    // success.
    EXPECT_EQ(QelCardManage::BeginNetTask(0, Variant("C100"), "hy0001"), -1);
    int32_t first = QelCardManage::BeginNetTask(2002, Variant("C100"), "hy0001");
    ASSERT_GT(first, 0);
    // Another card is free; the same card is refused with the conflict shown once.
    int32_t other = QelCardManage::BeginNetTask(2002, Variant("C200"), "hy0001");
    EXPECT_GT(other, 0);
    session.script("expect dialog-contains " + std::string(kConflict) + "\nanswer OK");
    // The holder is still hy0001, so another user asking for the same task and card gets 0.
    EXPECT_EQ(QelCardManage::BeginNetTask(2002, Variant("C100"), "hy0007"), 0);
    EXPECT_EQ(session.dialogs().size(), 1u);
    // EndNetTask takes the handle by reference and sets it to 0 once released. That zero is what
    // makes the repeated call below return false.
    EXPECT_TRUE(QelCardManage::EndNetTask(first));
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(QelCardManage::EndNetTask(first)) << "a second release asks nothing";
    // A different user gets the card now, which shows that the release freed the card itself and
    // did not merely clear the caller's handle.
    int32_t again = QelCardManage::BeginNetTask(2002, Variant("C100"), "hy0002");
    EXPECT_GT(again, 0);
    QelCardManage::EndNetTask(again);
    QelCardManage::EndNetTask(other);
    // Still the one dialog from the refusal: neither the releases nor the new lock showed
    // anything.
    EXPECT_EQ(session.dialogs().size(), 1u);
}

TEST(CardDeskInputChecks, CardNumbersAndDigits) {
    ui::Session session;
    struct Case {
        std::string number;
        bool ok;
        const char* notice;
    };
    // The length limit is inclusive: 20 characters pass and 21 fail. Blanks alone count as empty,
    // while blanks around a number do no harm.
    const std::vector<Case> cases = {{std::string(20, '7'), true, nullptr},
                                     {std::string(21, '7'), false, "卡号必须小于20位！"},
                                     {"   ", false, "卡号不能为空！"},
                                     {" C100 ", true, nullptr},
                                     {"会员卡一号", true, nullptr}};
    for (const auto& c : cases) {
        // Only refused numbers get a script. An accepted one must run without any dialog.
        if (c.notice) session.script(std::string("expect dialog ") + c.notice + "\nanswer OK");
        EXPECT_EQ(QelCardManage::CheckCardNo(Variant(c.number), nullptr, true), c.ok) << c.number;
        EXPECT_TRUE(session.finished()) << c.number;
    }
    // The last argument decides only whether the refusal is shown; the result is false either way.
    EXPECT_FALSE(QelCardManage::CheckCardNo(Variant(), nullptr, false)) << "no message asked for";
    EXPECT_TRUE(session.finished());
    // A number that cannot be read is refused by its cause, not in silence.
    const Variant unreadable(lumo::Vector::create());
    session.script("expect dialog-contains Argument not optional\nanswer OK");
    EXPECT_FALSE(QelCardManage::CheckCardNo(unreadable, nullptr, true));
    EXPECT_TRUE(session.finished()) << "the failure is shown";
    EXPECT_FALSE(QelCardManage::CheckCardNo(unreadable, nullptr, false));
    // The quiet call returns the same false for an empty number and for an unreadable one, so Err
    // is where a caller can tell them apart.
    EXPECT_NE(automation::Err().number(), 0) << "asked quietly, the cause stays in Err";

    struct Digits {
        const char* text;
        bool digits;
    };
    // Empty text is not a number, leading zeros are fine, and a sign, an inner blank or full-width
    // digits make the answer false.
    for (const auto& d : std::vector<Digits>{
             {"", false}, {"00030", true}, {"12a", false}, {"1 2", false}, {"-5", false}, {"１２", false}, {"9", true}})
        EXPECT_EQ(QelCardManage::IsAllDigits(d.text), d.digits) << d.text;
}

TEST(CardDeskPasswords, ThePasswordIsAskedForAsTyped) {
    // The doubled quote is SQL spelling for one quote, so the stored password is a'b1. The text
    // with two quotes is therefore a different password.
    DeskShop shop(deskRows() + "update T_Pos_VipRecord set password = 'a''b1' where FCardId = 'C200';");
    EXPECT_TRUE(QelCardManage::CheckCardPassword(Variant("C200"), "a'b1")) << "a quote matches itself";
    EXPECT_FALSE(QelCardManage::CheckCardPassword(Variant("C200"), "a''b1"));
    EXPECT_TRUE(QelCardManage::CheckCardPassword(Variant("C100"), "123456"));
    EXPECT_TRUE(QelCardManage::CheckCardPassword(Variant("C300"), "")) << "no password reads as empty";
    // The whole typed text is compared as one value, so the quotes and the word "or" in it are
    // merely characters of a wrong password.
    EXPECT_FALSE(QelCardManage::CheckCardPassword(Variant("C100"), "1' or '1'='1"));
    EXPECT_FALSE(QelCardManage::CheckCardPassword(Variant(), "123456"));
    // An empty password matches a card that has none, as C300 shows, so this false has to come
    // from the card number 0.
    EXPECT_FALSE(QelCardManage::CheckCardPassword(Variant(0), ""));
}

TEST(CardDeskLadder, PointsIntoStoredValueStepByStep) {
    DeskShop shop(
        "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, saving_amt, FZhRate) values "
        "('01', 1000, 15, 0), ('01', 500, 0, 0), ('01', 100, 0, 1),"
        "('02', 800, 10, 0), ('02', 300, 2, 0), ('02', 100, 1, 0),"
        "('03', 10, 0.125, 0), ('03', 5, 0.125, 0),"
        "('04', 0, 5, 0);");
    struct Case {
        const char* type;
        double points;
        double used;
        Variant stored;
        const char* what;
    };
    // For type 01, 2350 points take the 1000 step twice for 30.00 and leave 350, which is under
    // 500; three steps of 100 add 3.00, giving 33.00 for 2300 points used. For type 02, 1000
    // points take 800 for 10 and then 100 twice for 2, giving 12.00.
    const std::vector<Case> cases = {
        {"01", 2350, 2300, Variant("33.00"), "the worked example, the passed-over 500 row keeps its points"},
        {"01", 60, 0, Variant(0), "below every step: the number 0"},
        {"02", 1000, 1000, Variant("12.00"), "300 does not fit the 200 left; the 100 step after it still applies"},
        {"03", 15, 15, Variant("0.26"), "rounded after each step (0.13 + 0.125), not once (0.25)"},
        {"09", 5000, 0, Variant(0), "no step for the type"},
    };
    for (const auto& c : cases) {
        auto result = QelCardManage::GetPointToAmt(c.type, c.points);
        ASSERT_TRUE(result) << c.what;
        EXPECT_DOUBLE_EQ(result->item("UsedPoint").toDouble(), c.used) << c.what;
        const Variant stored = result->item("StoredAmt");
        // The kind of value is part of the result: text with two decimals when a step applied, the
        // number 0 when none did. Comparing toString() alone would not notice a change between the
        // two.
        EXPECT_EQ(stored.isString(), c.stored.isString()) << c.what;
        EXPECT_EQ(stored.toString(), c.stored.toString()) << c.what;
    }
    try {
        QelCardManage::GetPointToAmt("04", 10);
        ADD_FAILURE() << "a step of 0 points fails the ladder, which says so";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), 11);
        // The description has to name the points-to-stored-value setting, so the message leads to
        // the table row that needs correcting.
        EXPECT_NE(e.description().find("积分转储值设置"), std::string::npos) << e.description();
    }
}

TEST(CardDeskLookups, KeysAreQuotedAndColumnsPlain) {
    DeskShop shop(deskRows() +
                  "insert into t_Stock (FItemID, FNumber, FName) values (7, '01', '总仓');"
                  "insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', 'X''Y', 'q');");
    ui::Session session;
    EXPECT_EQ(QelCardManage::GetCardTypeValue("C100", "FSavingFlag"), "1");
    EXPECT_EQ(QelCardManage::GetCardTypeValue("13900000001", "type_name"), "储值卡") << "by mobile";
    // A key that matches no card gives empty text, not an error.
    EXPECT_EQ(QelCardManage::GetCardTypeValue("C1' or '1'='1", "FSavingFlag"), "");
    // A column name cannot be quoted like a key, so text that is more than a plain column name is
    // refused with an error instead of an empty answer.
    EXPECT_THROW(QelCardManage::GetCardTypeValue("C100", "FSavingFlag from T_Pos_VipType --"),
                 automation::AutomationError);
    EXPECT_EQ(QelCardManage::GetVipTypeName("02"), "积分卡");
    EXPECT_EQ(QelCardManage::GetVipTypeName("0' or '1'='1"), "");
    EXPECT_EQ(QelCardManage::GetProfileValue("VIP", "X'Y"), "q");
    EXPECT_EQ(QelCardManage::GetProfileValue("VIP", "NoSuchKey"), "");
    EXPECT_EQ(QelCardManage::GetStockName("7"), "总仓");
    EXPECT_EQ(QelCardManage::GetStockName("8"), "");
    // An unknown stock number such as 8 gives empty text quietly; text that is no number gives the
    // same empty text but also tells the user why.
    session.script("expect dialog-contains 仓库内码必须是数字\nanswer OK");
    EXPECT_EQ(QelCardManage::GetStockName("7 or 1=1"), "");
    EXPECT_TRUE(session.finished());
    EXPECT_EQ(QelCardManage::ShowMCPicker(52, "", false, ""), nullptr);
}

TEST(CardDeskLists, TheMemberTierListsCardsAndReportsItsFailures) {
    DeskShop shop(deskRows());
    ui::Session session;
    // GetVipList returns a general object pointer, so the cast also checks that the list really is
    // a Vector. Two of the seeded cards share this mobile.
    auto cards =
        std::dynamic_pointer_cast<lumo::Vector>(QelCardManage::GetVipList(50, "mobile='13900000007'", "FCardId", true));
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->count(), 2);
    // A filter that matches nothing still yields a recordset. Null is kept for failure, as the bad
    // column below shows for the list.
    auto rs = QelCardManage::GetVipRecordset(50, "FCardId='none'", "", false);
    ASSERT_TRUE(rs);
    EXPECT_NE(QelCardManage::GetVipListSql(50, "", "", true).find("T_Pos_VipRecord"), std::string::npos);
    session.script("expect dialog-contains no_such_column\nanswer OK");
    EXPECT_EQ(QelCardManage::GetVipList(50, "no_such_column = 1", "", true), nullptr);
    EXPECT_TRUE(session.finished());
}

TEST(CardDeskHeadOffice, QueriesAskHeadOfficeOnlyAtASharingBranch) {
    {
        // Each shop in a block of its own is closed before the next one is set up. The text passed
        // here is no valid query, so a true answer means that it was never run.
        DeskShop standAlone(deskRows());
        EXPECT_TRUE(QelCardManage::CheckExistsOnHeadOffice("this is not even SQL"));
    }
    {
        DeskShop offline(deskRows(), ShopRole::BranchSharedOffline);
        // The link starts out non-null on purpose: finding it null afterwards proves that the
        // failed call cleared it.
        std::shared_ptr<ado::Connection> link = std::make_shared<ado::Connection>();
        EXPECT_EQ(QelCardManage::OpenHeadOfficeRecordset("select 1", link), nullptr);
        EXPECT_EQ(link, nullptr);
        EXPECT_FALSE(QelCardManage::ExistsOnHeadOffice("select 1"));
        // With head office out of reach the check answers false, the opposite of the stand-alone
        // shop, where there is nobody to ask.
        EXPECT_FALSE(QelCardManage::CheckExistsOnHeadOffice("select 1"));
        EXPECT_FALSE(automation::CreateObject("QelCardManage.Application")->call("ConnHQ").toBool());
    }
    DeskShop online(deskRows(), ShopRole::BranchSharedOnline, deskRows());
    // Existence goes by rows, not values: this query returns one row whose only column is null,
    // and that counts as found.
    EXPECT_TRUE(QelCardManage::CheckExistsOnHeadOffice("select null as a"));
    EXPECT_FALSE(QelCardManage::CheckExistsOnHeadOffice("select 1 from T_Pos_VipRecord where FCardId = 'none'"));
    // The connection comes back through this argument beside the recordset, so the caller ends up
    // holding both.
    std::shared_ptr<ado::Connection> link;
    auto rs =
        QelCardManage::OpenHeadOfficeRecordset("select FCardId from T_Pos_VipRecord where FCardId = 'C100'", link);
    ASSERT_TRUE(rs);
    ASSERT_TRUE(link);
    EXPECT_EQ(rs->value("FCardId").toString(), "C100");
    EXPECT_EQ(link->cursorLocation(), 3);
    EXPECT_TRUE(automation::CreateObject("QelCardManage.Application")->call("ConnHQ").toBool());
}

TEST(CardDeskEntry, EveryWindowIsCarriedAndUnknownNumbersShowNothing) {
    DeskShop shop(deskRows());
    ui::Session session;
    auto desk = automation::CreateObject("QelCardManage.Application");
    // An unknown window number is ignored without an error or a dialog, so a caller that needs to
    // know has to ask HasForm first.
    for (int id : {0, 6, 99}) EXPECT_NO_THROW(desk->call("ShowForm", id)) << id;
    EXPECT_TRUE(session.dialogs().empty());
    for (int id : {1, 2, 3, 4, 5}) EXPECT_TRUE(desk->call("HasForm", id).toBool()) << id;
    for (int id : {0, 6}) EXPECT_FALSE(desk->call("HasForm", id).toBool()) << id;
}

TEST(CardDeskExtension, AnswersAreReadAsTheDeskTellsThem) {
    using QelCardManage::ExtensionAnswer;
    struct Case {
        const char* typed;
        ExtensionAnswer::Kind kind;
        int32_t days;
    };
    // Blanks are trimmed first, then the length is checked, then the digits, then the range 1 to
    // 36499. So " 00030 " is 30 days, "000030" is too long although its value would fit, and six
    // characters that are no digits are reported as too long, not as wrong characters.
    const std::vector<Case> cases = {
        {"", ExtensionAnswer::Stop, 0},
        {"   ", ExtensionAnswer::Stop, 0},
        {"30", ExtensionAnswer::Days, 30},
        {" 00030 ", ExtensionAnswer::Days, 30},
        {"36499", ExtensionAnswer::Days, 36499},
        {"0", ExtensionAnswer::OutOfRange, 0},
        {"36500", ExtensionAnswer::OutOfRange, 0},
        {"99999", ExtensionAnswer::OutOfRange, 0},
        {"-5", ExtensionAnswer::NotDigits, 0},
        {"1a", ExtensionAnswer::NotDigits, 0},
        {"１２", ExtensionAnswer::NotDigits, 0},
        {"000030", ExtensionAnswer::TooLong, 0},
        {"天天天天天天", ExtensionAnswer::TooLong, 0},
    };
    for (const auto& c : cases) {
        const auto answer = QelCardManage::readExtensionAnswer(c.typed);
        EXPECT_EQ(answer.kind, c.kind) << c.typed;
        // The days are 0 for every kind but Days, so the kind must be looked at before the number
        // is used.
        EXPECT_EQ(answer.days, c.days) << c.typed;
    }
    // The two messages differ only in the exclamation mark, and both end in a blank that belongs
    // to the compared text.
    EXPECT_EQ(QelCardManage::readExtensionAnswer("1a").message(), "延期天数必须是大于0的整数,且小于36500天！ ");
    EXPECT_EQ(QelCardManage::readExtensionAnswer("0").message(), "延期天数必须是大于0的整数,且小于36500天 ");
}

TEST(CardDeskGiftPackage, TheMarkedColumnsOfEveryRowWithTheTableOfThePointsWindow) {
    ui::Session session;
    ui::SpreadGrid grid;
    grid.setMaxCols(3);
    grid.setMaxRows(2);
    const char* ids[] = {"FItemId", "memo", "FNum"};
    const int types[] = {ui::SpreadGrid::CellEdit, ui::SpreadGrid::CellEdit, ui::SpreadGrid::CellNumber};
    for (int c = 1; c <= 3; ++c) {
        grid.setColId(c, ids[c - 1]);
        // The data field "S" marks a column to be saved; memo is left without it and must stay out
        // of the package.
        grid.setDataField(c, c == 2 ? "" : "S");
        grid.setCol(c);
        // Row -1 addresses the whole column, so the cell type set next holds for each of its rows.
        grid.setRow(-1);
        grid.setAddressedFormat("CellType", types[c - 1]);
    }
    grid.setText(1, 1, Variant("G1"));
    grid.setText(3, 1, Variant(12.5));
    grid.setText(1, 2, Variant("G2"));
    // The package may start out null; the procedure creates it.
    std::shared_ptr<lumo::Vector> package;
    QelCardManage::GetGiftSaveInfo(1, grid, 1, package);
    ASSERT_TRUE(package);
    ASSERT_EQ(package->count(), 1);
    auto rows = std::dynamic_pointer_cast<lumo::Vector>(package->item(1).toObject());
    ASSERT_EQ(rows->count(), 3) << "two rows and the table";
    auto first = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
    EXPECT_EQ(first->item("FItemId").toString(), "G1");
    EXPECT_DOUBLE_EQ(first->item("FNum").toDouble(), 12.5);
    EXPECT_FALSE(first->lookup("memo")) << "a column without the save marker";
    auto second = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(2).toObject());
    // Nothing was typed into FNum on row 2, and an empty number cell is saved as 0 instead of
    // failing the row.
    EXPECT_DOUBLE_EQ(second->item("FNum").toDouble(), 0);
    auto table = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(3).toObject());
    EXPECT_EQ(table->item("Table").toString(), "T_Pos_VipGift");
    EXPECT_EQ(table->item("PKCOL3").toString(), "FBranchID");
    // The same package is passed again, and its first item now holds the new result. With 2 as the
    // first argument the closing table entry is still there but empty, so the rows keep their
    // places.
    QelCardManage::GetGiftSaveInfo(2, grid, 1, package);
    rows = std::dynamic_pointer_cast<lumo::Vector>(package->item(1).toObject());
    EXPECT_EQ(std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(3).toObject())->count(), 0);
}

TEST(CardDeskGiftPackage, ARowThatCannotBeReadFailsThePackageInsteadOfShorteningIt) {
    ui::Session session;
    ui::SpreadGrid grid;
    grid.setMaxCols(2);
    grid.setMaxRows(3);
    grid.setColId(1, "FCardId");
    grid.setColId(2, "FBalanceStyleID");
    for (int c = 1; c <= 2; ++c) {
        grid.setDataField(c, "S");
        grid.setCol(c);
        grid.setRow(-1);
        grid.setAddressedFormat("CellType", c == 1 ? ui::SpreadGrid::CellEdit : ui::SpreadGrid::CellCombo);
    }
    // Every row has its card number, so the unchosen combo on row 2 is the only cell that can
    // fail. Row 3 is complete again, which puts the failure in the middle of the grid.
    for (int r = 1; r <= 3; ++r) grid.setText(1, r, Variant("C" + std::to_string(r)));
    grid.setText(2, 1, Variant("1"));  // row 2 has no choice: no index to save
    grid.setText(2, 3, Variant("1"));
    std::shared_ptr<lumo::Vector> package;
    try {
        // The table is known only by being the last entry, so a package cut off after row 1 would
        // pass that row off as the table. The error has to reach the caller for this reason.
        QelCardManage::GetGiftSaveInfo(2, grid, 1, package);
        ADD_FAILURE() << "a package of the first row alone, whose last row reads as the table";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::TypeMismatch);
    }
}

}  // namespace
