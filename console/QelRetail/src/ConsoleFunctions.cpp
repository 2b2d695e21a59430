/*
 * Builds the table that says what each console function number does, and answers lookups in it.
 * buildTable makes its rows with bill, component and program, which fill in the fields of their
 * own kind, and wraps some of them in logBefore or logAfter. The finished table is kept for the
 * life of the process, and findConsoleFunction hands out pointers into it. Application::run acts
 * on these rows, so editing one changes the right asked for, the log lines and the action
 * together.
 */
#include "QelRetail/ConsoleFunctions.h"

#include <algorithm>

namespace QelRetail {

namespace {

// Passed to the security service as the source of a right check; no component is created from
// these names here.
constexpr const char* ZarDoOperate = "ZarRetail.DoOperate";
constexpr const char* QelDoOperate = "QelRetail.DoOperate";
constexpr const char* QelReadData = "QelRetail.ReadData";

RightCheck right(int32_t group, int32_t objectId, int32_t access, const char* source) {
    return RightCheck{group, objectId, access, false, source};
}
// Host bills: read at a branch shop, add elsewhere.
RightCheck billRight(int32_t group, int32_t objectId) { return RightCheck{group, objectId, 0, true, ZarDoOperate}; }

// The right is optional here, unlike in component and program: a row given std::nullopt makes run
// skip the access check. Caption, identifiers and file names are kept as bare pointers in all
// three helpers, so pass string literals or other text that outlives the table.
ConsoleFunction bill(int32_t id, const char* caption, std::optional<RightCheck> r, int32_t billClass) {
    ConsoleFunction f;
    f.funcId = id;
    f.caption = caption;
    f.right = r;
    f.kind = ActionKind::Bill;
    f.billClass = billClass;
    return f;
}

// Without arguments the list stays empty and the member is called with none. createBeforeLog keeps
// its default of false, so the component is created after the first log line, if there is one.
ConsoleFunction component(int32_t id, const char* caption, RightCheck r, const char* progId, const char* member,
                          std::vector<automation::Variant> arguments = {}) {
    ConsoleFunction f;
    f.funcId = id;
    f.caption = caption;
    f.right = r;
    f.kind = ActionKind::Component;
    f.progId = progId;
    f.member = member;
    f.arguments = std::move(arguments);
    return f;
}

// Nothing is resolved or checked here: folder kind, file and parameter form are just stored, and
// startOutsideProgram receives the whole row when the function runs.
ConsoleFunction program(int32_t id, const char* caption, RightCheck r, int32_t folderKind, const char* file,
                        ProgramParameters parameters) {
    ConsoleFunction f;
    f.funcId = id;
    f.caption = caption;
    f.right = r;
    f.kind = ActionKind::Program;
    f.folderKind = folderKind;
    f.programFile = file;
    f.parameters = parameters;
    return f;
}

// Takes the row by value and returns it, so the two log helpers can be nested around any of the
// three row helpers, in either order, to set both lines.
ConsoleFunction logBefore(ConsoleFunction f, LogLine line) {
    f.logBefore = line;
    return f;
}
ConsoleFunction logAfter(ConsoleFunction f, LogLine line) {
    f.logAfter = line;
    return f;
}

// The rows stand in ascending order of their numbers, which is the order a host listing the menu
// sees. Put a new row in its place and give it a number of its own: nothing checks for duplicates,
// and a lookup would find just the first.
std::vector<ConsoleFunction> buildTable() {
    using P = ProgramParameters;
    // In rows 20080202 and 20100109 the type 1 line is written before the component call and the
    // type 3 line after it has returned without an error.
    const LogLine sys009Start{"SYS009", 1, ""};
    const LogLine sys009End{"SYS009", 3, ""};
    std::vector<ConsoleFunction> t;
    // Traced through run: 20080100 asks for access 32 on object 900 of group 80, writes the SYS007
    // line, then starts the program with the login's server and catalogue in the Shop form.
    t.push_back(logBefore(program(20080100, "条码标签打印", right(GroupOutsidePrograms, 900, AccessRun, ZarDoOperate),
                                  3, "\\XWOthers\\barcodeprint.exe", P::Shop),
                          {"SYS007", 1, "条码价签"}));
    t.push_back(logBefore(program(20080101, "电子秤", right(GroupOutsidePrograms, 1000, AccessRun, ZarDoOperate), 3,
                                  "\\XWOthers\\scale.exe", P::Shop),
                          {"SYS006", 1, "电子秤"}));
    // Has no line before the start; its one line is written after startOutsideProgram has returned
    // without an error.
    t.push_back(logAfter(program(20080103, "日结", right(GroupOutsidePrograms, 100, AccessRun, ZarDoOperate), 3,
                                 "ZarDailyBal.exe", P::DailyBalance),
                         {"LS0001", 3, ""}));
    t.push_back(bill(20080104, "零售单据 1070002", std::nullopt, 1070002));
    // At a branch shop this asks for access 1 on object 400 of group 18, elsewhere for access 2.
    t.push_back(bill(20080106, "零售单据 1070004", billRight(GroupHostBill18, 400), 1070004));
    t.push_back(bill(20080108, "零售单据 1070007", billRight(GroupHostBill16, 600), 1070007));
    {
        // Put together by hand because none of the helpers sets createBeforeLog.
        auto f = component(20080110, "零售参数设置", right(GroupRetail, 10, AccessRun, ZarDoOperate),
                           "QelRetailConfig.RetailConfigManage", "ShowRetailConfig");
        f.createBeforeLog = true;
        f.logBefore = sys009End;
        f.logAfter = sys009End;
        t.push_back(std::move(f));
    }
    t.push_back(logBefore(program(20080111, "价签打印", right(GroupOutsidePrograms, 700, AccessRun, ZarDoOperate), 3,
                                  "\\XWOthers\\pricetag.exe", P::Shop),
                          {"SYS007", 1, "价签打印"}));
    t.push_back(bill(20080114, "零售单据 1070008", billRight(GroupHostBill18, 1400), 1070008));
    t.push_back(bill(20080115, "零售单据 1070009", billRight(GroupHostBill18, 200), 1070009));
    t.push_back(bill(20080116, "零售单据 1070006", billRight(GroupHostBill18, 300), 1070006));
    t.push_back(bill(20080117, "零售单据 1070001", billRight(GroupHostBill18, 500), 1070001));
    t.push_back(bill(20080118, "零售单据 10700014", billRight(GroupHostBill18, 600), 10700014));
    t.push_back(bill(20080119, "零售单据 1070012", std::nullopt, 1070012));
    t.push_back(bill(20080120, "零售单据 1070005", billRight(GroupHostBill18, 700), 1070005));
    t.push_back(bill(20080121, "零售单据 10700011", std::nullopt, 10700011));
    t.push_back(bill(20080122, "零售单据 1070003", billRight(GroupHostBill18, 900), 1070003));
    t.push_back(bill(20080123, "零售单据 10700015", billRight(GroupHostBill18, 1000), 10700015));
    t.push_back(bill(20080124, "零售单据 10700013", billRight(GroupHostBill18, 400), 10700013));
    t.push_back(bill(20080125, "零售单据 10700017", billRight(GroupHostBill18, 1300), 10700017));
    // The braces make a list holding the one value 47, not a list of 47 entries, so run calls
    // ShowBaseData(47).
    t.push_back(component(20080201, "POS 机", right(GroupRetail, 20, AccessRead, ZarDoOperate),
                          "QelLSBaseData.BaseDataManage", "ShowBaseData", {47}));
    t.push_back(
        logAfter(logBefore(component(20080202, "POS 销售生成销售单", right(GroupRetail, 30, AccessRun, ZarDoOperate),
                                     "QelBusinessExchange.CreateSaleBill", "Show"),
                           sys009Start),
                 sys009End));
    t.push_back(component(20080203, "收银员", right(GroupRetail, 130, AccessRead, QelDoOperate),
                          "QelLSBaseData.BaseDataManage", "ShowBaseData", {49}));
    t.push_back(component(20080207, "POS 功能键", right(GroupPosFunctionKeys, 100, AccessRun, ZarDoOperate),
                          "ZarLSBaseData.BaseDataManage", "ShowBaseData", {620}));
    t.push_back(component(20080209, "付款方式", right(GroupRetail, 140, AccessRead, QelDoOperate),
                          "QelLSBaseData.BaseDataManage", "ShowBaseData", {624}));
    t.push_back(component(20080210, "商品条码价格导入导出", right(GroupRetail, 150, AccessRun, QelDoOperate),
                          "QelBusinessExchange.WareInfoExporter", "Show"));
    t.push_back(component(20100101, "会员卡类型", right(GroupRetail, 50, AccessRead, QelReadData),
                          "QelMCBaseData.Application", "ShowBaseData", {51}));
    t.push_back(component(20100102, "会员卡", right(GroupRetail, 70, AccessRead, QelReadData),
                          "QelMCBaseData.Application", "ShowBaseData", {50}));
    t.push_back(component(20100103, "会员卡业务", right(GroupRetail, 90, AccessRun, QelDoOperate),
                          "QelCardManage.Application", "ShowForm", {1}));
    t.push_back(component(20100104, "会员参数设置", right(GroupRetail, 40, AccessRun, QelDoOperate),
                          "QelCardManage.Application", "ShowForm", {2}));
    // Arguments may mix types: a number and a string are passed here, in the order the member
    // receives them.
    t.push_back(component(20100105, "批量制卡", right(GroupRetail, 60, AccessRun, QelDoOperate),
                          "QelMCBaseData.Application", "ShowBaseData", {52, "BatchMake"}));
    t.push_back(component(20100107, "积分管理", right(GroupRetail, 100, AccessRun, QelDoOperate),
                          "QelCardManage.Application", "ShowForm", {4, 0}));
    t.push_back(component(20100108, "储值管理", right(GroupRetail, 120, AccessRun, QelDoOperate),
                          "QelCardManage.Application", "ShowForm", {5, 0}));
    t.push_back(logAfter(
        logBefore(component(20100109, "礼品兑换生成其他出库单", right(GroupRetail, 110, AccessRun, QelDoOperate),
                            "QelBusinessExchange.CreateOtherOutBill", "Show"),
                  sys009Start),
        sys009End));
    t.push_back(bill(20110721, "零售单据 10700016", billRight(GroupHostBill18, 1100), 10700016));
    t.push_back(component(20110726, "会员卡类型升级", right(GroupRetail, 80, AccessRun, QelDoOperate),
                          "QelMCBaseData.Application", "ShowBaseData", {53}));
    // Differs from the other program rows: folder kind 1 instead of 3, with a longer relative path
    // to match, a right from GroupRetail instead of GroupOutsidePrograms, and no log line.
    t.push_back(program(20130922, "新电子秤", right(GroupRetail, 160, AccessRun, QelDoOperate), 1,
                        "Qel\\ZARPUBLIC\\XWOthers\\newscale.exe", P::Shop));
    return t;
}

}  // namespace

std::span<const ConsoleFunction> consoleFunctions() {
    // Built on the first call, which the language makes safe even when threads race for it, and
    // not changed afterwards. Spans and row pointers therefore stay valid until the process ends.
    static const std::vector<ConsoleFunction> table = buildTable();
    return table;
}

// Compares row by row, so it does not depend on the order of the table.
const ConsoleFunction* findConsoleFunction(int32_t funcId) {
    auto all = consoleFunctions();
    auto it = std::find_if(all.begin(), all.end(), [&](const ConsoleFunction& f) { return f.funcId == funcId; });
    return it == all.end() ? nullptr : &*it;
}

// Makes text for display and runs nothing.
std::string describeAction(const ConsoleFunction& f) {
    switch (f.kind) {
        case ActionKind::Bill: return "bill " + std::to_string(f.billClass);
        case ActionKind::Component: {
            std::string text = std::string(f.progId) + "." + f.member + "(";
            for (size_t i = 0; i < f.arguments.size(); ++i) {
                if (i) text += ", ";
                const auto& a = f.arguments[i];
                // Strings are quoted to set them apart from numbers: function 20100105 ends in
                // ShowBaseData(52, "BatchMake").
                text += a.isString() ? "\"" + a.str() + "\"" : a.toString();
            }
            return text + ")";
        }
        case ActionKind::Program: return std::string("program ") + f.programFile;
    }
    // Reached just by a kind that is none of the three enumerators; the text is then empty.
    return {};
}

}  // namespace QelRetail
