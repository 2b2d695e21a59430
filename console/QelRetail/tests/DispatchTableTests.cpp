// Every function number of the console, with a granting and a refusing
// security service, at a shop and at a branch: the rights asked, the log
// lines, the objects created, the members called, the bills and programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ConsoleStandIns.h"
#include "QelRetail/Application.h"
#include "QelRetail/ConsoleFunctions.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "ui/Session.h"

using consoletest::ConsoleHost;

namespace {

constexpr const char* Zar = "ZarRetail.DoOperate";
constexpr const char* QelOp = "QelRetail.DoOperate";
constexpr const char* QelRead = "QelRetail.ReadData";
const std::string Shop = "零售版V4#SHOPSRV#RETAILSHOP";
const std::string Daily = "/Vesion=4.0/DB=RETAILSHOP/Server=SHOPSRV";

struct Row {
    int32_t funcId;
    std::string right;  // "group/id/access/source"; access "B" for read at a branch, add elsewhere; "" for none
    std::vector<std::string> granted;  // what follows the right when it is granted
};

std::string right(int group, int id, const std::string& access, const char* source) {
    return std::to_string(group) + "/" + std::to_string(id) + "/" + access + "/" + source;
}
std::string bill(int n) { return "bill " + std::to_string(n) + " mode 1 parent 0"; }
std::vector<std::string> component(const std::string& progId, const std::string& call) {
    return {"create " + progId, progId + "." + call};
}
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> r = {
        {20080100,
         right(80, 900, "32", Zar),
         {"log SYS007 1 \"条码价签\"", "program D:\\Retail\\XWOthers\\barcodeprint.exe [" + Shop + "]"}},
        {20080101,
         right(80, 1000, "32", Zar),
         {"log SYS006 1 \"电子秤\"", "program D:\\Retail\\XWOthers\\scale.exe [" + Shop + "]"}},
        {20080103,
         right(80, 100, "32", Zar),
         {"program D:\\Retail\\ZarDailyBal.exe [" + Daily + "]", "log LS0001 3 \"\""}},
        {20080104, "", {bill(1070002)}},
        {20080106, right(18, 400, "B", Zar), {bill(1070004)}},
        {20080108, right(16, 600, "B", Zar), {bill(1070007)}},
        {20080110,
         right(3819, 10, "32", Zar),
         {"create QelRetailConfig.RetailConfigManage", "log SYS009 3 \"\"",
          "QelRetailConfig.RetailConfigManage.ShowRetailConfig()", "log SYS009 3 \"\""}},
        {20080111,
         right(80, 700, "32", Zar),
         {"log SYS007 1 \"价签打印\"", "program D:\\Retail\\XWOthers\\pricetag.exe [" + Shop + "]"}},
        {20080114, right(18, 1400, "B", Zar), {bill(1070008)}},
        {20080115, right(18, 200, "B", Zar), {bill(1070009)}},
        {20080116, right(18, 300, "B", Zar), {bill(1070006)}},
        {20080117, right(18, 500, "B", Zar), {bill(1070001)}},
        {20080118, right(18, 600, "B", Zar), {bill(10700014)}},
        {20080119, "", {bill(1070012)}},
        {20080120, right(18, 700, "B", Zar), {bill(1070005)}},
        {20080121, "", {bill(10700011)}},
        {20080122, right(18, 900, "B", Zar), {bill(1070003)}},
        {20080123, right(18, 1000, "B", Zar), {bill(10700015)}},
        {20080124, right(18, 400, "B", Zar), {bill(10700013)}},
        {20080125, right(18, 1300, "B", Zar), {bill(10700017)}},
        {20080201, right(3819, 20, "1", Zar), component("QelLSBaseData.BaseDataManage", "ShowBaseData(47)")},
        {20080202, right(3819, 30, "32", Zar),
         join({{"log SYS009 1 \"\""},
               component("QelBusinessExchange.CreateSaleBill", "Show()"),
               {"log SYS009 3 \"\""}})},
        {20080203, right(3819, 130, "1", QelOp), component("QelLSBaseData.BaseDataManage", "ShowBaseData(49)")},
        {20080207, right(60, 100, "32", Zar), component("ZarLSBaseData.BaseDataManage", "ShowBaseData(620)")},
        {20080209, right(3819, 140, "1", QelOp), component("QelLSBaseData.BaseDataManage", "ShowBaseData(624)")},
        {20080210, right(3819, 150, "32", QelOp), component("QelBusinessExchange.WareInfoExporter", "Show()")},
        {20100101, right(3819, 50, "1", QelRead), component("QelMCBaseData.Application", "ShowBaseData(51)")},
        {20100102, right(3819, 70, "1", QelRead), component("QelMCBaseData.Application", "ShowBaseData(50)")},
        {20100103, right(3819, 90, "32", QelOp), component("QelCardManage.Application", "ShowForm(1)")},
        {20100104, right(3819, 40, "32", QelOp), component("QelCardManage.Application", "ShowForm(2)")},
        {20100105, right(3819, 60, "32", QelOp),
         component("QelMCBaseData.Application", "ShowBaseData(52, \"BatchMake\")")},
        {20100107, right(3819, 100, "32", QelOp), component("QelCardManage.Application", "ShowForm(4, 0)")},
        {20100108, right(3819, 120, "32", QelOp), component("QelCardManage.Application", "ShowForm(5, 0)")},
        {20100109, right(3819, 110, "32", QelOp),
         join({{"log SYS009 1 \"\""},
               component("QelBusinessExchange.CreateOtherOutBill", "Show()"),
               {"log SYS009 3 \"\""}})},
        {20110721, right(18, 1100, "B", Zar), {bill(10700016)}},
        {20110726, right(3819, 80, "32", QelOp), component("QelMCBaseData.Application", "ShowBaseData(53)")},
        {20130922,
         right(3819, 160, "32", QelOp),
         {"program C:\\Program Files\\Common Files\\Tessary\\Qel\\ZARPUBLIC\\XWOthers\\newscale.exe [" + Shop + "]"}},
    };
    return r;
}

class DispatchTable : public ::testing::Test {
protected:
    void SetUp() override {
        const char* common = std::getenv("CommonProgramFiles");
        savedCommon_ = common ? std::optional<std::string>(common) : std::nullopt;
        ::setenv("CommonProgramFiles", "C:\\Program Files\\Common Files", 1);
        sys::SettingsStore::current().setValue("HKLM\\SOFTWARE\\Tessary\\Retail\\Std", "Path",
                                               std::string("D:\\Retail"));
        host_.bag->setItem("AppType", 1);
        host_.component("QelRetailConfig.RetailConfigManage", {"ShowRetailConfig"});
        host_.component("QelLSBaseData.BaseDataManage", {"ShowBaseData"});
        host_.component("ZarLSBaseData.BaseDataManage", {"ShowBaseData"});
        host_.component("QelBusinessExchange.CreateSaleBill", {"Show"});
        host_.component("QelBusinessExchange.CreateOtherOutBill", {"Show"});
        host_.component("QelBusinessExchange.WareInfoExporter", {"Show"});
        host_.component("QelMCBaseData.Application", {"ShowBaseData"});
        host_.component("QelCardManage.Application", {"ShowForm"});
    }
    void TearDown() override {
        if (savedCommon_) ::setenv("CommonProgramFiles", savedCommon_->c_str(), 1);
        else ::unsetenv("CommonProgramFiles");
    }

    std::vector<std::string> call(int32_t funcId) {
        auto para = lumo::Dictionary::create();
        para->setItem("FUNCID", std::to_string(funcId));
        console_->callFunc(para, host_.mainApp);
        EXPECT_FALSE(console_->busy());
        return host_.take();
    }

    static std::vector<std::string> expected(const Row& row, bool granted, bool branch) {
        std::vector<std::string> lines;
        if (!row.right.empty()) {
            std::string r = row.right;
            if (auto p = r.find("/B/"); p != std::string::npos) r.replace(p, 3, branch ? "/1/" : "/2/");
            lines.push_back("right " + r);
            if (!granted) return lines;
        }
        lines.insert(lines.end(), row.granted.begin(), row.granted.end());
        return lines;
    }

    sys::TemporarySettings settings_;
    ui::Session session_;  // any dialog fails the test: none is expected here
    ConsoleHost host_;
    std::shared_ptr<QelRetail::Application> console_ = std::make_shared<QelRetail::Application>();

private:
    std::optional<std::string> savedCommon_;
};

TEST_F(DispatchTable, CoversEveryFunctionNumber) {
    std::set<int32_t> listed;
    for (const auto& r : rows()) listed.insert(r.funcId);
    std::set<int32_t> known;
    for (const auto& f : QelRetail::consoleFunctions()) known.insert(f.funcId);
    EXPECT_EQ(known.size(), 37u);
    EXPECT_EQ(listed, known);
}

TEST_F(DispatchTable, GrantedAtAShop) {
    for (const auto& r : rows()) EXPECT_EQ(call(r.funcId), expected(r, true, false)) << r.funcId;
}

TEST_F(DispatchTable, GrantedAtABranch) {
    host_.bag->setItem("ISBranch", true);
    for (const auto& r : rows()) EXPECT_EQ(call(r.funcId), expected(r, true, true)) << r.funcId;
}

TEST_F(DispatchTable, RefusedRightsShowAndLogNothing) {
    host_.grant = false;
    for (const auto& r : rows()) EXPECT_EQ(call(r.funcId), expected(r, false, false)) << r.funcId;
    EXPECT_TRUE(session_.dialogs().empty());
}

TEST_F(DispatchTable, AFailingSecurityServiceRefusesAfterShowingItsError) {
    host_.securityFails = true;
    session_.script("answer OK");
    EXPECT_EQ(call(20100108), (std::vector<std::string>{"right 3819/120/32/QelRetail.DoOperate"}));
    EXPECT_TRUE(session_.finished());
    ASSERT_EQ(session_.dialogs().size(), 1u);  // the error dialog, and nothing after it
}

TEST_F(DispatchTable, ARefusalLeavesTheNextCallWorking) {
    host_.grant = false;
    call(20100108);
    host_.grant = true;
    const Row& topUp = *std::find_if(rows().begin(), rows().end(), [](const Row& r) { return r.funcId == 20100108; });
    EXPECT_EQ(call(20100108), expected(topUp, true, false));
}

TEST_F(DispatchTable, NumbersWithoutARowDoNothing) {
    for (int32_t id : {20080102, 0, -1, 20130923}) EXPECT_TRUE(call(id).empty()) << id;
}

}  // namespace
