#include "FunctionAvailability.h"

#include "HostText.h"
#include "hostui/RetailConfigManage.h"
#include "system/ProgramLauncher.h"

namespace retailhost {
namespace {

// The host's stand-ins that the console's functions call, and what they do
// in this program: a window of the host records the request; a stand-in
// that needs a further service is not installed without it (the retail
// configuration window is a form over its store).
struct StandIn {
    const char* progId;
    const char* needs;  // "" for nothing further
    bool hostWindow;
};

const StandIn standIns[] = {
    {BillServiceProgId, "", true},
    {"QelRetailConfig.RetailConfigManage", hostui::RetailConfigManage::StoreProgId, false},
};

const StandIn* standInOf(const std::string& progId) {
    for (const auto& s : standIns)
        if (progId == s.progId) return &s;
    return nullptr;
}

// Components that bring their windows one by one, and the member that says
// whether a window (by the function's first argument) is there yet.
struct PartialComponent {
    const char* progId;
    const char* member;
};

const PartialComponent partialComponents[] = {
    {"QelCardManage.Application", "HasForm"},
};

bool windowMissing(const QelRetail::ConsoleFunction& f, const automation::Registry& registry) {
    if (f.kind != QelRetail::ActionKind::Component || f.arguments.empty()) return false;
    for (const auto& p : partialComponents) {
        if (std::string_view(f.progId) != p.progId) continue;
        return !registry.create(p.progId)->call(p.member, f.arguments.front()).toBool();
    }
    return false;
}

std::string calledProgId(const QelRetail::ConsoleFunction& f) {
    switch (f.kind) {
        case QelRetail::ActionKind::Bill: return BillServiceProgId;
        case QelRetail::ActionKind::Component: return f.progId;
        case QelRetail::ActionKind::Program: return {};
    }
    return {};
}

}  // namespace

FunctionStatus functionStatus(const QelRetail::ConsoleFunction& f, const automation::Registry& registry) {
    FunctionStatus status;
    auto need = [&](const std::string& progId) {
        if (!progId.empty() && !registry.contains(progId)) status.missing.push_back(progId);
    };
    need(ConsoleProgId);
    std::string called = calledProgId(f);
    need(called);
    const StandIn* standIn = standInOf(called);
    if (standIn) need(standIn->needs);
    if (status.missing.empty() && windowMissing(f, registry)) status.missing.push_back(QelRetail::describeAction(f));
    if (!status.missing.empty()) status.availability = Availability::NotInstalled;
    else if (f.kind == QelRetail::ActionKind::Program && !sys::ProgramLauncher::configuredCommand(f.programFile))
        status.availability = Availability::NotConfigured;
    else if (standIn && standIn->hostWindow) status.availability = Availability::RecordedOnly;
    return status;
}

std::string availabilityText(Availability availability) {
    switch (availability) {
        case Availability::Ready: return {};
        case Availability::RecordedOnly: return tr("宿主窗口，只记录请求");
        case Availability::NotInstalled: return tr("未安装");
        case Availability::NotConfigured: return tr("外部程序未配置");
    }
    return {};
}

}  // namespace retailhost
