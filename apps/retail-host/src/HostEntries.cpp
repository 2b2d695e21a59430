#include "HostEntries.h"

#include <stdexcept>
#include <vector>

#include "FormRun.h"
#include "FunctionAvailability.h"
#include "HostText.h"
#include "QelRetail/ConsoleFunctions.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/HostMainObject.h"
#include "host/HostSession.h"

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

EntryRight consoleFunctionRight(int32_t funcId) {
    const QelRetail::ConsoleFunction* f = QelRetail::findConsoleFunction(funcId);
    const QelRetail::RightCheck& r = *f->right;
    return EntryRight{Kind::Object, r.group, r.objectId, r.access, r.source};
}

EntryRight hostObject(int32_t objectId, int32_t access, const char* source) {
    return EntryRight{Kind::Object, HostRightsGroup, objectId, access, source};
}

EntryRight none(Kind kind) { return EntryRight{kind}; }

std::vector<HostEntry> makeEntries() {
    using QelRetail::AccessRead;
    using QelRetail::AccessRun;
    return {
        {EntryId::Function, "run FUNCID; menu: number, FUNCID or name", "零售控制台的功能", none(Kind::Console),
         "the console's function table: each function's own object, checked by the console before it opens"},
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

// The failure of a check refuses, and is told.
bool failedCheck(const HostEntry& entry) {
    auto error = automation::TrapError("retail-host");
    FormRun::showFailure(tr("没有能检查打开“{}”的权限。", {tr(entry.caption)}),
                         automation::AutomationError(error.number, error.source, error.description));
    return false;
}

}  // namespace

std::span<const HostEntry> hostEntries() {
    static const std::vector<HostEntry> entries = makeEntries();
    return entries;
}

const HostEntry& hostEntry(EntryId id) {
    const HostEntry& entry = hostEntries()[static_cast<size_t>(id)];
    if (entry.id != id) throw std::logic_error("the host's entries are not in the order of their ids");
    return entry;
}

bool mayOpen(const HostEntry& entry, const std::string& argument) {
    const EntryRight& r = entry.right;
    if (r.kind != Kind::Object && r.kind != Kind::Report) return true;
    try {
        auto console = automation::CreateObject(ConsoleProgId);
        automation::Variant props(host::HostSession::mainObject()->propsString());
        automation::Variant source{std::string(r.source)};
        if (r.kind == Kind::Object)
            return console->call("AccessCheck", automation::byRef(props), r.group, r.objectId, r.access, source)
                .toBool();
        automation::Variant report("Rpt" + argument);
        automation::Variant access(r.access);
        return console
            ->call("RptAccessCheck", automation::byRef(props), automation::byRef(report), automation::byRef(access),
                   source)
            .toBool();
    } catch (...) {
        return failedCheck(entry);
    }
}

}  // namespace retailhost
