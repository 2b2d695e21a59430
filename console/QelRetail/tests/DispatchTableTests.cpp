// Every function number of the console, with a granting and a refusing
// security service, at a shop and at a branch: the rights asked, the log
// lines, the objects created, the members called, the bills and programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <span>

#include "ConsoleStandIns.h"
#include "QelRetail/Application.h"
#include "QelRetail/ConsoleFunctions.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "ui/Session.h"

using consoletest::ConsoleHost;

namespace {

// A row is constant data (the table compiles to no code): the right asked,
// "group/id/access/source", where access "B" is read at a branch and add
// elsewhere ("" when none is asked), and the lines that follow it when it is
// granted, as the stand-ins record them.
struct Row {
    // Sent to the console as text under "FUNCID" and printed when a comparison fails.
    int32_t funcId;
    const char* right;
    // Places a row does not fill are null by aggregate initialisation. Rows such as 20080110 use
    // all four, so there need not be a closing null; a longer sequence needs a larger array.
    const char* granted[4];  // up to the first null
};

// The order within a row counts, because whole sequences are compared: 20080100 logs before its
// program starts, 20080103 after. A row with an empty right expects its lines even while the
// security service refuses.
const Row kRows[] = {
    {20080100,
     "80/900/32/ZarRetail.DoOperate",
     {"log SYS007 1 \"条码价签\"", "program D:\\Retail\\XWOthers\\barcodeprint.exe [零售版V4#SHOPSRV#RETAILSHOP]"}},
    {20080101,
     "80/1000/32/ZarRetail.DoOperate",
     {"log SYS006 1 \"电子秤\"", "program D:\\Retail\\XWOthers\\scale.exe [零售版V4#SHOPSRV#RETAILSHOP]"}},
    {20080103,
     "80/100/32/ZarRetail.DoOperate",
     {"program D:\\Retail\\ZarDailyBal.exe [/Vesion=4.0/DB=RETAILSHOP/Server=SHOPSRV]", "log LS0001 3 \"\""}},
    {20080104, "", {"bill 1070002 mode 1 parent 0"}},
    {20080106, "18/400/B/ZarRetail.DoOperate", {"bill 1070004 mode 1 parent 0"}},
    {20080108, "16/600/B/ZarRetail.DoOperate", {"bill 1070007 mode 1 parent 0"}},
    {20080110,
     "3819/10/32/ZarRetail.DoOperate",
     {"create QelRetailConfig.RetailConfigManage", "log SYS009 3 \"\"",
      "QelRetailConfig.RetailConfigManage.ShowRetailConfig()", "log SYS009 3 \"\""}},
    {20080111,
     "80/700/32/ZarRetail.DoOperate",
     {"log SYS007 1 \"价签打印\"", "program D:\\Retail\\XWOthers\\pricetag.exe [零售版V4#SHOPSRV#RETAILSHOP]"}},
    {20080114, "18/1400/B/ZarRetail.DoOperate", {"bill 1070008 mode 1 parent 0"}},
    {20080115, "18/200/B/ZarRetail.DoOperate", {"bill 1070009 mode 1 parent 0"}},
    {20080116, "18/300/B/ZarRetail.DoOperate", {"bill 1070006 mode 1 parent 0"}},
    {20080117, "18/500/B/ZarRetail.DoOperate", {"bill 1070001 mode 1 parent 0"}},
    {20080118, "18/600/B/ZarRetail.DoOperate", {"bill 10700014 mode 1 parent 0"}},
    {20080119, "", {"bill 1070012 mode 1 parent 0"}},
    {20080120, "18/700/B/ZarRetail.DoOperate", {"bill 1070005 mode 1 parent 0"}},
    {20080121, "", {"bill 10700011 mode 1 parent 0"}},
    {20080122, "18/900/B/ZarRetail.DoOperate", {"bill 1070003 mode 1 parent 0"}},
    {20080123, "18/1000/B/ZarRetail.DoOperate", {"bill 10700015 mode 1 parent 0"}},
    {20080124, "18/400/B/ZarRetail.DoOperate", {"bill 10700013 mode 1 parent 0"}},
    {20080125, "18/1300/B/ZarRetail.DoOperate", {"bill 10700017 mode 1 parent 0"}},
    {20080201,
     "3819/20/1/ZarRetail.DoOperate",
     {"create QelLSBaseData.BaseDataManage", "QelLSBaseData.BaseDataManage.ShowBaseData(47)"}},
    {20080202,
     "3819/30/32/ZarRetail.DoOperate",
     {"log SYS009 1 \"\"", "create QelBusinessExchange.CreateSaleBill", "QelBusinessExchange.CreateSaleBill.Show()",
      "log SYS009 3 \"\""}},
    {20080203,
     "3819/130/1/QelRetail.DoOperate",
     {"create QelLSBaseData.BaseDataManage", "QelLSBaseData.BaseDataManage.ShowBaseData(49)"}},
    {20080207,
     "60/100/32/ZarRetail.DoOperate",
     {"create ZarLSBaseData.BaseDataManage", "ZarLSBaseData.BaseDataManage.ShowBaseData(620)"}},
    {20080209,
     "3819/140/1/QelRetail.DoOperate",
     {"create QelLSBaseData.BaseDataManage", "QelLSBaseData.BaseDataManage.ShowBaseData(624)"}},
    {20080210,
     "3819/150/32/QelRetail.DoOperate",
     {"create QelBusinessExchange.WareInfoExporter", "QelBusinessExchange.WareInfoExporter.Show()"}},
    {20100101,
     "3819/50/1/QelRetail.ReadData",
     {"create QelMCBaseData.Application", "QelMCBaseData.Application.ShowBaseData(51)"}},
    {20100102,
     "3819/70/1/QelRetail.ReadData",
     {"create QelMCBaseData.Application", "QelMCBaseData.Application.ShowBaseData(50)"}},
    {20100103,
     "3819/90/32/QelRetail.DoOperate",
     {"create QelCardManage.Application", "QelCardManage.Application.ShowForm(1)"}},
    {20100104,
     "3819/40/32/QelRetail.DoOperate",
     {"create QelCardManage.Application", "QelCardManage.Application.ShowForm(2)"}},
    {20100105,
     "3819/60/32/QelRetail.DoOperate",
     {"create QelMCBaseData.Application", "QelMCBaseData.Application.ShowBaseData(52, \"BatchMake\")"}},
    {20100107,
     "3819/100/32/QelRetail.DoOperate",
     {"create QelCardManage.Application", "QelCardManage.Application.ShowForm(4, 0)"}},
    {20100108,
     "3819/120/32/QelRetail.DoOperate",
     {"create QelCardManage.Application", "QelCardManage.Application.ShowForm(5, 0)"}},
    {20100109,
     "3819/110/32/QelRetail.DoOperate",
     {"log SYS009 1 \"\"", "create QelBusinessExchange.CreateOtherOutBill",
      "QelBusinessExchange.CreateOtherOutBill.Show()", "log SYS009 3 \"\""}},
    {20110721, "18/1100/B/ZarRetail.DoOperate", {"bill 10700016 mode 1 parent 0"}},
    {20110726,
     "3819/80/32/QelRetail.DoOperate",
     {"create QelMCBaseData.Application", "QelMCBaseData.Application.ShowBaseData(53)"}},
    {20130922,
     "3819/160/32/QelRetail.DoOperate",
     {"program C:\\Program Files\\Common Files\\Tessary\\Qel\\ZARPUBLIC\\XWOthers\\newscale.exe "
      "[零售版V4#SHOPSRV#RETAILSHOP]"}},
};

std::span<const Row> rows() { return kRows; }

// Each test gets a new fixture, and so its own host, session and console. call() returns what the
// console really did and expected() builds the same list from a row, so a test only sets the
// conditions and compares the two.
class DispatchTable : public ::testing::Test {
protected:
    // Fixes the surroundings that the rows spell out: the settings path appears as "D:\Retail" in
    // most program lines, and the common files folder begins the path of newscale.exe.
    void SetUp() override {
        const char* common = std::getenv("CommonProgramFiles");
        // Copied into a string because setenv may invalidate the pointer from getenv. An empty
        // optional means the variable was not set, which differs from set but empty.
        savedCommon_ = common ? std::optional<std::string>(common) : std::nullopt;
        ::setenv("CommonProgramFiles", "C:\\Program Files\\Common Files", 1);
        sys::SettingsStore::current().setValue("HKLM\\SOFTWARE\\Tessary\\Retail\\Std", "Path",
                                               std::string("D:\\Retail"));
        host_.bag->setItem("AppType", 1);
        // Every identifier in a "create" line of the table needs an entry here, with the members
        // its row calls. A new row that creates another component needs one too.
        host_.component("QelRetailConfig.RetailConfigManage", {"ShowRetailConfig"});
        host_.component("QelLSBaseData.BaseDataManage", {"ShowBaseData"});
        host_.component("ZarLSBaseData.BaseDataManage", {"ShowBaseData"});
        host_.component("QelBusinessExchange.CreateSaleBill", {"Show"});
        host_.component("QelBusinessExchange.CreateOtherOutBill", {"Show"});
        host_.component("QelBusinessExchange.WareInfoExporter", {"Show"});
        host_.component("QelMCBaseData.Application", {"ShowBaseData"});
        host_.component("QelCardManage.Application", {"ShowForm"});
    }
    // The environment belongs to the process, not to the fixture, so the old value is put back, or
    // the variable removed if there was none.
    void TearDown() override {
        if (savedCommon_) ::setenv("CommonProgramFiles", savedCommon_->c_str(), 1);
        else ::unsetenv("CommonProgramFiles");
    }

    // Runs one function number and returns only its own lines, since take() empties the journal;
    // that lets a test loop over all rows with one console. It also fails the test if the console
    // still reports itself busy after the call.
    std::vector<std::string> call(int32_t funcId) {
        auto para = lumo::Dictionary::create();
        para->setItem("FUNCID", std::to_string(funcId));
        console_->callFunc(para, host_.mainApp);
        EXPECT_FALSE(console_->busy());
        return host_.take();
    }

    // For 20080106 at a branch this gives "right 18/400/1/ZarRetail.DoOperate" and then "bill
    // 1070004 mode 1 parent 0"; elsewhere the 1 is a 2. If the right is refused, the first line is
    // all that is expected.
    static std::vector<std::string> expected(const Row& row, bool granted, bool branch) {
        std::vector<std::string> lines;
        if (*row.right) {
            std::string r = row.right;
            // Searching with both slashes limits the match to the access field; rows with a fixed
            // access pass through unchanged.
            if (auto p = r.find("/B/"); p != std::string::npos) r.replace(p, 3, branch ? "/1/" : "/2/");
            lines.push_back("right " + r);
            // Inside the check for a right on purpose: a row without one, such as 20080104, goes
            // on to its bill whatever granted says.
            if (!granted) return lines;
        }
        for (const char* line : row.granted)
            if (line) lines.push_back(line);
        return lines;
    }

    // Members are destroyed in reverse order, so the console goes while the host it calls still
    // stands, and the settings go after both.
    sys::TemporarySettings settings_;
    ui::Session session_;  // any dialog fails the test: none is expected here
    ConsoleHost host_;
    std::shared_ptr<QelRetail::Application> console_ = std::make_shared<QelRetail::Application>();

private:
    std::optional<std::string> savedCommon_;
};

// Comparing the sets catches a number missing on either side. The fixed count also catches one
// added to or dropped from both, so it has to change together with the table.
TEST_F(DispatchTable, CoversEveryFunctionNumber) {
    std::set<int32_t> listed;
    for (const auto& r : rows()) listed.insert(r.funcId);
    std::set<int32_t> known;
    for (const auto& f : QelRetail::consoleFunctions()) known.insert(f.funcId);
    EXPECT_EQ(known.size(), 37u);
    EXPECT_EQ(listed, known);
}

// The bag holds no ISBranch here, and the console must then ask for access 2 in the rows marked B.
TEST_F(DispatchTable, GrantedAtAShop) {
    for (const auto& r : rows()) EXPECT_EQ(call(r.funcId), expected(r, true, false)) << r.funcId;
}

// Only the access in the rows marked B changes from 2 to 1; the lines after the right stay the
// same.
TEST_F(DispatchTable, GrantedAtABranch) {
    host_.bag->setItem("ISBranch", true);
    for (const auto& r : rows()) EXPECT_EQ(call(r.funcId), expected(r, true, true)) << r.funcId;
}

TEST_F(DispatchTable, RefusedRightsShowAndLogNothing) {
    host_.grant = false;
    for (const auto& r : rows()) EXPECT_EQ(call(r.funcId), expected(r, false, false)) << r.funcId;
    EXPECT_TRUE(session_.dialogs().empty());
}

// AccessCheck journals the right and then raises, so exactly one line is expected: the error must
// count as a refusal, with no component created. The script answers the one dialog that reports
// it.
TEST_F(DispatchTable, AFailingSecurityServiceRefusesAfterShowingItsError) {
    host_.securityFails = true;
    session_.script("answer OK");
    EXPECT_EQ(call(20100108), (std::vector<std::string>{"right 3819/120/32/QelRetail.DoOperate"}));
    EXPECT_TRUE(session_.finished());
    ASSERT_EQ(session_.dialogs().size(), 1u);  // the error dialog, and nothing after it
}

// Both calls go to the same console object, so anything the refusal left behind would show in the
// second. The first result can be dropped, as call() has already emptied the journal.
TEST_F(DispatchTable, ARefusalLeavesTheNextCallWorking) {
    host_.grant = false;
    call(20100108);
    host_.grant = true;
    // The result is dereferenced unchecked, so the table must keep this row. The reference stays
    // valid because the span only points at the constant table.
    const Row& topUp = *std::find_if(rows().begin(), rows().end(), [](const Row& r) { return r.funcId == 20100108; });
    EXPECT_EQ(call(20100108), expected(topUp, true, false));
}

TEST_F(DispatchTable, NumbersWithoutARowDoNothing) {
    // 20080102 is a gap inside the table and 20130923 lies just past its last number. An empty
    // journal means that not even a right was asked.
    for (int32_t id : {20080102, 0, -1, 20130923}) EXPECT_TRUE(call(id).empty()) << id;
}

}  // namespace
