/*
 * Decides whether the current session may open a window, for the program's entries and for forms
 * that one window opens from another. Entries are found by EntryId as an index, inner roads by
 * form name and way of opening. mayOpen and mayOpenFrom pick the row and hand its right to
 * rightHeld, which asks the console or passes the kinds that name no rights object. A check that
 * ends in an error refuses, as does an inner road without a row. guardInnerRoads must run before
 * mayOpenFrom acts as the application's gate.
 */
#include "HostEntries.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "FormRun.h"
#include "FunctionAvailability.h"
#include "HostText.h"
#include "QelRetail/ConsoleFunctions.h"
#include "automation/CaseInsensitive.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/HostMainObject.h"
#include "host/HostSession.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace retailhost {
namespace {

using Kind = EntryRight::Kind;

// The console's item price function: the host's own road to the prices
// asks for the same right.
constexpr int32_t ItemPriceFunction = 20080210;
// The console's stored-value function: the list of top-ups and awards on
// cards out of use names its cards and amounts.
constexpr int32_t StoredValueFunction = 20100108;
// The retail base-data windows the menu offers (48, 621-623, 625, 626) are
// objects 0 of the retail group for their middle tier; 32 is the right to
// open one, which the shifts' window asks itself.
constexpr int32_t BaseDataObject = 0;

// Copies the right from the console's own function table, so a change there reaches the host's
// entries too. The function must exist and carry a right, since both pointers are followed
// untested; mayOpen tests them before calling, and the two constants used in the table have to
// meet the same condition.
EntryRight consoleFunctionRight(int32_t funcId) {
    const QelRetail::ConsoleFunction* f = QelRetail::findConsoleFunction(funcId);
    const QelRetail::RightCheck& r = *f->right;
    return EntryRight{Kind::Object, r.group, r.objectId, r.access, r.source};
}

EntryRight hostObject(int32_t objectId, int32_t access, const char* source) {
    return EntryRight{Kind::Object, HostRightsGroup, objectId, access, source};
}

// Leaves group, object and access at their defaults, which is enough because rightHeld reads them
// only for the Object and Report kinds.
EntryRight none(Kind kind) { return EntryRight{kind}; }

// The rows must stand in the order of the EntryId values, as hostEntry uses the id as an index. A
// new entry therefore goes in at the same place here as in the enumeration. The Report row has 0
// for group and object because its right is asked by the report's number, which only the caller of
// mayOpen knows.
std::vector<HostEntry> makeEntries() {
    using QelRetail::AccessRead;
    using QelRetail::AccessRun;
    return {
        {EntryId::Function, "run FUNCID; menu: number, FUNCID or name", "零售控制台的功能", none(Kind::Console),
         "the console's function table: each function's own object, checked before the console opens it (a "
         "bill's, which depends on the shop, by the console)"},
        {EntryId::ItemPrices, "run item NUMBER; menu i", "物料的条形码和价格", consoleFunctionRight(ItemPriceFunction),
         "the object of the console's price function 20080210"},
        {EntryId::Report, "run rptNNNNN; menu rptNNNNN", "报表",
         EntryRight{Kind::Report, 0, 0, AccessRead, "retail-host.rpt"},
         "the report's own object in the report catalogue (the console's RptAccessCheck)"},
        {EntryId::BaseData, "run base TYPE; menu base TYPE", "零售基础资料（48、621-623、625、626）",
         EntryRight{Kind::Object, QelRetail::GroupRetail, BaseDataObject, AccessRun, "QelLSBaseData.BaseDataManage"},
         "the object the retail base-data middle tier gives these types"},
        {EntryId::Approval, "run approval; menu approval", "会员档案审核",
         hostObject(10, AccessRun, "retail-host.approval"), "the host's own"},
        {EntryId::Hooking, "run hook; menu hook", "发票钩稽", hostObject(20, AccessRun, "retail-host.hook"),
         "the host's own"},
        {EntryId::AccountControl, "run acctctl; menu a", "账套管理", hostObject(30, AccessRun, "retail-host.acctctl"),
         "the host's own"},
        {EntryId::Tools, "run tools; menu tools", "工具", hostObject(40, AccessRun, "retail-host.tools"),
         "the host's own"},
        {EntryId::Lookup, "run lookup; menu k", "名称查找", hostObject(50, AccessRead, "retail-host.lookup"),
         "the host's own"},
        {EntryId::Requests, "menu requests", "已记录的宿主窗口请求", hostObject(60, AccessRead, "retail-host.requests"),
         "the host's own"},
        {EntryId::MenuHelp, "menu help", "菜单的说明", none(Kind::Nothing), "shows the program's own help"},
        {EntryId::MenuList, "menu l", "功能和报表的列表", none(Kind::Nothing),
         "lists the program's functions and reports"},
        {EntryId::MenuQuit, "menu q", "退出", none(Kind::Nothing), "reads and writes nothing"},
        {EntryId::Menu, "retail-host [--shop DIR] [--user NAME]", "登录后的菜单", none(Kind::Nothing),
         "logs in only; each choice of the menu checks its own right"},
        {EntryId::Password, "retail-host password USER", "设置密码", none(Kind::OwnPassword),
         "one's own password; another user's only for the administrators' group"},
        {EntryId::Init, "retail-host init DIR", "建立门店", none(Kind::NoLogin),
         "makes a new shop, which has no login yet"},
        {EntryId::Sync, "retail-host sync", "发送等待发送到总部的操作", none(Kind::NoLogin),
         "sends only what clerks saved, and takes in and aligns only what head office holds; which installation "
         "head office knows for the branch is the take-over's (below)"},
        {EntryId::TakeOver, "retail-host sync --take-over | --hand-over", "接替分店或交出原门店的操作",
         hostObject(70, AccessRun, "retail-host.takeover"),
         "the host's own: an administrator of the branch replaces the installation head office knows for it, or "
         "hands over what the old place kept waiting"},
        {EntryId::OutOfUse, "retail-host out-of-use", "落在停用会员卡上的充值和积分",
         consoleFunctionRight(StoredValueFunction),
         "the object of the console's stored-value function 20100108, whose cards and amounts it lists"},
        {EntryId::Functions, "retail-host functions", "功能的组件", none(Kind::Nothing),
         "lists the program's functions and components"},
        {EntryId::AccountControlService, "retail-host acctctl-service", "本机的账套管理服务", none(Kind::NoLogin),
         "serves only the processes of the same system user (socket 0600, the peer's user checked)"},
        {EntryId::Help, "retail-host help", "命令行的说明", none(Kind::Nothing), "shows the program's own help"},
    };
}

// The rights objects of the windows behind the entries.
constexpr int32_t AccessAdd = 2, AccessModify = 4;
// These numbers mean something only together with the retail group that retailRight adds. The
// host's own objects use some of the same numbers under HostRightsGroup: 20 is the hooking entry
// there and the POS terminals here, and 70 is the take-over there and the cards here.
constexpr int32_t CardTypes = 50, Cards = 70, CardDesk = 90, CardTypeUpgrade = 80, PosTerminals = 20, Cashiers = 130,
                  SettlementTypes = 140;

EntryRight retailRight(int32_t objectId, int32_t access, const char* source) {
    return EntryRight{Kind::Object, QelRetail::GroupRetail, objectId, access, source};
}

// Each row gives a form, the way it is opened, where that happens, a caption for messages, the
// right and the reason for it. The form and the way together are the key, so one form can need
// different rights: frmMCEdit opened as "new" asks for AccessAdd, as "modify" or "issue" for
// AccessModify.
std::vector<InnerRoad> makeInnerRoads() {
    using QelRetail::AccessRead;
    using QelRetail::AccessRun;
    // Shared by the filter and the drill-down roads. Group and object stay 0, since the number of
    // the report comes from the opened form through innerRoadReport.
    const EntryRight report{Kind::Report, 0, 0, AccessRead, "retail-host.report-road"};
    std::vector<InnerRoad> roads = {
        // The member cards and card types.
        {"frmMCEdit", "new", "会员卡 (20100102): 新增", "会员卡-新增",
         retailRight(Cards, AccessAdd, "retail-host.card.new"), "the card list's object, the right to add a card"},
        {"frmMCEdit", "modify", "会员卡: 修改, a double click or Enter on a card of the list or of the search",
         "会员卡-修改", retailRight(Cards, AccessModify, "retail-host.card.modify"),
         "the card list's object, the right to modify: a login that may only read the list opens no editor"},
        {"frmMCEdit", "issue", "会员卡: 发卡", "会员卡-发卡",
         retailRight(Cards, AccessModify, "retail-host.card.issue"),
         "the card list's object, the right to modify, as 发卡 asks it"},
        {"frmDelete", "", "会员卡: 反禁用", "反禁用", retailRight(Cards, AccessModify, "retail-host.card.restore"),
         "restoring changes the cards: the card list's right to modify"},
        {"frmMemberCard", "pick",
         "the card boxes' F7 or lookup button: 会员卡业务, 储值管理, 积分管理 and its pages, the card editor",
         "会员卡 (选择)", retailRight(Cards, AccessRead, "retail-host.card.pick"),
         "the card list's object, the right to read: the picker lists the cards as the list does and chooses only "
         "(no 新增, 发卡, 修改, 删除, 引入, 引出, 禁用, 反禁用)"},
        {"frmMCType", "pick",
         "the card-type boxes' F7 or lookup button: 积分管理, 礼品设置's 会员类别 cell, 批量制卡, the card editor",
         "卡类别 (选择)", retailRight(CardTypes, AccessRead, "retail-host.cardtype.pick"),
         "the card-type list's object, the right to read; the picker chooses only (no 新增, 修改, 删除)"},
        {"frmMCTypeEdit", "new", "卡类别 (20100101): 新增", "卡类别-新增",
         retailRight(CardTypes, AccessAdd, "retail-host.cardtype.new"),
         "the card-type list's object, the right to add"},
        {"frmMCTypeEdit", "modify", "卡类别: 修改, a double click or Enter on a type", "卡类别-修改",
         retailRight(CardTypes, AccessModify, "retail-host.cardtype.modify"),
         "the card-type list's object, the right to modify"},
        {"frmCardUpType", "", "会员卡类型升级 (20110726): 升级", "选择升级到的卡类别",
         retailRight(CardTypeUpgrade, AccessRun, "retail-host.cardtype.upgrade"),
         "the upgrade function's own object, whose step it is"},
        // The card desk.
        {"dlgPWD", "", "会员卡业务 (20100103): 设置密码", "会员卡的新密码",
         retailRight(CardDesk, AccessRun, "retail-host.desk.password"),
         "the card desk's object: it asks the new password twice and shows no stored one"},
        {"dlgChangeCard", "", "会员卡业务: 换卡", "换成的新卡",
         retailRight(CardDesk, AccessRun, "retail-host.desk.change"), "the card desk's object, whose operation it is"},
        // The retail base data's editors and the cashier picker.
        {"frmPosEdit", "modify", "POS 机 (20080201): a double click on a terminal (it has no 新增)", "POS 机-修改",
         retailRight(PosTerminals, AccessModify, "retail-host.pos.modify"),
         "the list's object (BaseDataMaintain), the right to modify"},
        {"frmCashierEdit", "new", "收银员 (20080203): 新增", "收银员-新增",
         retailRight(Cashiers, AccessAdd, "retail-host.cashier.new"), "the list's object, the right to add"},
        {"frmCashierEdit", "modify", "收银员: 修改, a double click on a row", "收银员-修改",
         retailRight(Cashiers, AccessModify, "retail-host.cashier.modify"), "the list's object, the right to modify"},
        {"frmCashier", "pick", "收银员's editor: the cashier whose rights are copied", "收银员 (选择)",
         retailRight(Cashiers, AccessRead, "retail-host.cashier.pick"), "the cashier list's object, the right to read"},
        {"frmPayMentTypeEdit", "modify", "付款方式 (20080209): 修改, a double click on a row (it has no 新增)",
         "付款方式-修改", retailRight(SettlementTypes, AccessModify, "retail-host.payway.modify"),
         "the list's object, the right to modify"},
    };
    // The base-data types the console has no function for share one object.
    for (const char* form :
         {"frmCounterEdit", "frmShopEmployeerEdit", "frmShopComposeEdit", "frmNonExchInComeEdit", "frmShoppeFeeEdit"}) {
        // Each of the five forms gets two rows, "new" and "modify", so the loop adds ten roads
        // that all ask for the same object and differ in the access.
        roads.push_back({form, "new", "base 621, 622, 623, 625, 626: 新增", "零售基础资料-新增",
                         retailRight(BaseDataObject, AccessAdd, "retail-host.base.new"),
                         "the object the retail base-data middle tier gives these types, the right to add"});
        roads.push_back({form, "modify", "base 621, 622, 623, 625, 626: 修改, a double click on a row",
                         "零售基础资料-修改", retailRight(BaseDataObject, AccessModify, "retail-host.base.modify"),
                         "the same object, the right to modify"});
    }
    // Dialogs that need no right still have a row with Kind::Nothing. Without it mayOpenFrom would
    // find no road and refuse to open them, so a new helper dialog has to be entered here as well.
    const std::vector<InnerRoad> rest = {
        // The reports.
        {"frmFilter#", "", "the report viewer: 过滤", "报表的过滤条件", report,
         "the report's own object in the report catalogue, read"},
        {"frmReportView", "#", "the report viewer: 明细 (a drill-down)", "明细报表", report,
         "the detail report's own object in the report catalogue, read (a viewer also asks the right of any "
         "report it is given to show)"},
        // Dialogs of the window that opens them: they read and write nothing of their own.
        {"frmProgBar", "", "the report viewer: 刷新, 过滤", "报表的进度", EntryRight{Kind::Nothing},
         "shows how far the report the viewer reads has come"},
        {"frmbar", "", "any window's long run (工具's table copy)", "运行的进度", EntryRight{Kind::Nothing},
         "shows how far the run of the window that opened it has come"},
        {"frmList", "", "POS 销售生成销售单 (20080202), 礼品兑换生成其他出库单 (20100109): a run's shortages",
         "库存不足列表, 未入库列表", EntryRight{Kind::Nothing},
         "shows the items the window's own run met, which the window's right covers"},
        {"Dialog", "", "any window: a failure told with its detail", "失败的详情", EntryRight{Kind::Nothing},
         "tells a message of the window that opened it"},
        {"frmInput", "", "any window: a text asked", "输入的文字", EntryRight{Kind::Nothing},
         "asks one value for the window that opened it"},
        {"frmInputNumber", "", "any window: a number asked", "输入数字", EntryRight{Kind::Nothing},
         "asks one value for the window that opened it"},
    };
    roads.insert(roads.end(), rest.begin(), rest.end());
    return roads;
}

// "frmFilter#" names each frmFilter followed by a report's id.
size_t reportPrefix(std::string_view pattern) { return pattern.size() - (pattern.ends_with("#") ? 1 : 0); }

// The limit of nine digits keeps the later std::stoi in range: the largest text accepted is
// 999999999, which fits an int32_t. Empty text is no number, so a bare "frmFilter" does not match
// "frmFilter#".
bool allDigits(std::string_view text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Form names compare without regard to case. For a pattern ending in "#", the part before it must
// match and the rest must be digits: "frmFilter#" has a prefix of 9 characters, so "frmFilter123"
// matches and "frmFilterX" does not. The size is tested first because substr throws when its start
// lies beyond the end of the text.
bool namesForm(std::string_view pattern, const std::string& form) {
    if (!pattern.ends_with("#")) return automation::iequals(pattern, form);
    const size_t prefix = reportPrefix(pattern);
    return form.size() > prefix &&
           automation::iequals(pattern.substr(0, prefix), std::string_view(form).substr(0, prefix)) &&
           allDigits(std::string_view(form).substr(prefix));
}

// "#" takes a report's number, as in a drill-down opened as "123". Other ways must be equal to the
// letter, case included, and an empty pattern matches only a form opened with an empty way.
bool sameWay(std::string_view pattern, const std::string& openedAs) {
    return pattern == "#" ? allDigits(openedAs) : pattern == openedAs;
}

// The failure of a check refuses, and is told.
bool failedCheck(const char* caption) {
    // Must run inside a catch handler, as in rightHeld, so that the error being handled is the one
    // trapped and shown.
    auto error = automation::TrapError("retail-host");
    FormRun::showFailure(tr("没有能检查打开“{}”的权限。", {tr(caption)}),
                         automation::AutomationError(error.number, error.source, error.description));
    // Always false, so that a handler can return it directly as the answer to the question of the
    // right.
    return false;
}

// Asks the console for the right (`reportId`: a Report right's report): a
// refusal is told by the console, naming the rights object; a check that
// fails refuses, told naming `caption`.
bool rightHeld(const EntryRight& r, const std::string& reportId, const char* caption) {
    // Console, Nothing, OwnPassword and NoLogin pass here without a question. Whatever rule their
    // rows describe has to be kept elsewhere; mayOpen, for one, turns a Console right into an
    // Object right before it calls this.
    if (r.kind != Kind::Object && r.kind != Kind::Report) return true;
    try {
        auto console = automation::CreateObject(ConsoleProgId);
        // A named variable, because it is passed by reference; the same goes for the report and
        // the access below.
        automation::Variant props(host::HostSession::mainObject()->propsString());
        automation::Variant source{std::string(r.source)};
        if (r.kind == Kind::Object)
            return console->call("AccessCheck", automation::byRef(props), r.group, r.objectId, r.access, source)
                .toBool();
        // The console is asked by the report's name, built from its number: "123" becomes
        // "Rpt123".
        automation::Variant report("Rpt" + reportId);
        automation::Variant access(r.access);
        return console
            ->call("RptAccessCheck", automation::byRef(props), automation::byRef(report), automation::byRef(access),
                   source)
            .toBool();
    } catch (...) {
        // Catches failures of creating the console object, of reading the session and of the call
        // alike, so no error can end as a granted right or leave this function as an exception
        // from the check.
        return failedCheck(caption);
    }
}

}  // namespace

std::span<const HostEntry> hostEntries() {
    // Built at the first call and never changed afterwards, so spans and references into it stay
    // valid while the program runs.
    static const std::vector<HostEntry> entries = makeEntries();
    return entries;
}

const HostEntry& hostEntry(EntryId id) {
    // The id is used as an index without a range test, so each EntryId passed in needs its row in
    // the table.
    const HostEntry& entry = hostEntries()[static_cast<size_t>(id)];
    // Catches rows in the wrong order. If the rows of Tools and Lookup were swapped,
    // hostEntry(EntryId::Tools) would throw here rather than hand out the right of the other
    // entry.
    if (entry.id != id) throw std::logic_error("the host's entries are not in the order of their ids");
    return entry;
}

// `argument` is the function's number for the Console entry and the report's number for the Report
// entry; the other kinds ignore it. For a Console entry it must be empty or start with a number
// that fits an int, otherwise std::stoi throws out of this function.
bool mayOpen(const HostEntry& entry, const std::string& argument) {
    // A copy, because a Console right is replaced below by the right of the function asked for,
    // while the table stays as it is.
    EntryRight r = entry.right;
    if (r.kind == Kind::Console) {
        // The function's own object, asked before anything opens, as the
        // console asks it (a bill's right, which depends on the shop, the
        // console asks itself).
        const QelRetail::ConsoleFunction* f =
            argument.empty() ? nullptr : QelRetail::findConsoleFunction(std::stoi(argument));
        // True here means only that the host has no objection. No function named, an unknown one,
        // one without a right and one whose right depends on the shop are all left for the console
        // to judge.
        if (!f || !f->right || f->right->branchDependent) return true;
        r = consoleFunctionRight(f->funcId);
    }
    return rightHeld(r, argument, entry.caption);
}

std::span<const InnerRoad> innerRoads() {
    // Kept for the whole run and not altered, which is why findInnerRoad can return a pointer into
    // it.
    static const std::vector<InnerRoad> roads = makeInnerRoads();
    return roads;
}

const InnerRoad* findInnerRoad(const std::string& form, const std::string& openedAs) {
    // The first row that fits both the form and the way wins, so a row with a broader pattern
    // placed earlier would hide a later one.
    for (const InnerRoad& road : innerRoads())
        if (namesForm(road.form, form) && sameWay(road.openedAs, openedAs)) return &road;
    return nullptr;
}

// Gives the number of the report whose right the road needs, or 0 for a road of another kind. The
// form and the way must be those that found this road, since the digits are not tested again.
int32_t innerRoadReport(const InnerRoad& road, const std::string& form, const std::string& openedAs) {
    if (road.right.kind != Kind::Report) return 0;
    // The number sits in one of two places. A frmReportView opened as "123" has it in the way of
    // opening; for "frmFilter123" it is what follows the 9 characters of "frmFilter".
    const std::string digits = std::string_view(road.openedAs) == "#" ? openedAs : form.substr(reportPrefix(road.form));
    return std::stoi(digits);
}

namespace {

// One set for the whole process, filled by mayOpenFrom and read through innerRoadsAsked; a road
// asked twice stays in it once.
std::set<std::string>& roadsAsked() {
    static std::set<std::string> roads;
    return roads;
}

}  // namespace

// Returns the set itself and not a copy, so a caller holding the reference sees roads that are
// asked later.
const std::set<std::string>& innerRoadsAsked() { return roadsAsked(); }

// Gives the gate's answer for `form` about to be opened from `from`: true lets it open. `from`
// serves only to name the opening window in the message about an unlisted road; it plays no part
// in finding the right.
bool mayOpenFrom(ui::Form& form, ui::Form& from) {
    const std::string name = form.className(), openedAs = form.openedAs();
    const InnerRoad* road = findInnerRoad(name, openedAs);
    // Recorded before any decision, so refused and unlisted roads are in the set too. A listed
    // road is noted by its pattern: "frmFilter123" and "frmFilter456" both give "frmFilter#|",
    // while an unlisted one keeps its own name and way.
    roadsAsked().insert(road ? std::string(road->form) + "|" + road->openedAs : name + "|" + openedAs);
    if (!road) {
        // A road nobody wrote down opens nothing: the table says what each needs.
        ui::MsgBox(tr("没有打开“{}”：从“{}”打开它的路没有登记它要的权限。",
                      {form.caption().empty() ? name : form.caption(),
                       from.caption().empty() ? from.className() : from.caption()}),
                   ui::vbOKOnly | ui::vbExclamation, tr("信息提示"));
        return false;
    }
    // For roads that are not reports the number is 0 and its text "0" goes unread, as rightHeld
    // uses it only for the Report kind.
    return rightHeld(road->right, std::to_string(innerRoadReport(*road, name, openedAs)), road->caption);
}

// Makes mayOpenFrom the gate of the one application object, so it has to be called before the
// first window that opens others.
void guardInnerRoads() { ui::app().setOpenGate(&mayOpenFrom); }

}  // namespace retailhost
