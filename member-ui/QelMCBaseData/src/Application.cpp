/*
 * Makes the member-card windows and the amount codec callable by name through a class table.
 * Opening a window and running a picker both start from the same entityWindow lookup, but an item
 * class that has no window is raised as an error, while one that has no picker is answered with no
 * object. Single records come from the middle tier and not from a window. None of the calls leaves
 * state behind in the object.
 */
#include "QelMCBaseData/Application.h"

#include "MemberCardCodec/AmountScrambler.h"
#include "Windows.h"
#include "ZarVBF/ReturnCollection.h"
#include "host/ProxyGlobal.h"
#include "lumo/Vector.h"
#include "ui/Form.h"

namespace QelMCBaseData {

namespace {

constexpr const char* Source = "QelMCBaseData.Application";

}  // namespace

const automation::ClassInfo& Application::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Application>("Application", [](auto& c) {
        c.method("ShowBaseData", &Application::showBaseDataMember);
        c.method("GetMCBaseDataByNumber", &Application::getMCBaseDataByNumber);
        c.method("ShowFormReturn", &Application::showFormReturnMember);
        c.method("DecryptAmtVIP", &Application::decryptAmtVIP);
        c.method("EncryptAmtVIP", &Application::encryptAmtVIP);
        c.method("GetVIPStatus", &Application::getVIPStatus);
    });
    return info;
}

automation::Variant Application::showBaseData(int32_t itemClass, const automation::Variant& subFunc) {
    const EntityWindow* window = entityWindow(itemClass);
    // An entry may carry a picker without a window, so a found entry is not enough and its open
    // function is tested as well.
    if (!window || !window->open)
        automation::raise(automation::err::InvalidCall, Source, "没有实体 " + std::to_string(itemClass) + " 的窗口");
    auto form = window->open(subFunc.textOrEmpty());
    form->show(window->modal ? 1 : 0);
    // A modal form that was only hidden is still loaded when show returns, so it is unloaded here;
    // the isLoaded test skips one that already unloaded itself. A modeless form has to outlive
    // this call and is left alone.
    if (window->modal && form->isLoaded()) form->unload();
    return {};
}

automation::ObjectPtr Application::getMCBaseDataByNumber(int32_t itemClass, const std::string& number) {
    if (number.empty()) return nullptr;
    try {
        auto tier = host::ProxyGlobal::instance()->createInstance("QelMMCBaseData.VIPMaintain");
        // BaseNumber tells the tier which item class the number belongs to, so it has to be set
        // before GetDetail.
        tier->let("BaseNumber", automation::Variant(std::to_string(itemClass)));
        automation::Variant detail = tier->call("GetDetail", number);
        return detail.isObject() ? detail.toObject() : nullptr;
    } catch (const automation::AutomationError&) {
        // A failed read is no record; a stop of the session or a fault
        // without a number goes on to the caller.
        return nullptr;
    }
}

automation::ObjectPtr Application::showFormReturn(int32_t itemClass, bool multiSel, int16_t viewMode,
                                                  int32_t searchMode, const std::string& searchText,
                                                  const std::string& filter) {
    try {
        const EntityWindow* window = entityWindow(itemClass);
        if (!window || !window->pick) return nullptr;
        automation::ObjectPtr answer = window->pick({multiSel, viewMode, searchMode, searchText, filter});
        auto picked = std::dynamic_pointer_cast<ZarVBF::ReturnCollection>(answer);
        // The answer counts as a pick only if it is a ReturnCollection carrying a Vector with at
        // least one row. ReturnOK is set after these tests, so a caller that receives an object
        // can read a first row without checking.
        if (!picked) return nullptr;
        auto rows = std::dynamic_pointer_cast<lumo::Vector>(picked->returnObject());
        if (!rows || rows->count() == 0) return nullptr;
        picked->setReturnOK(true);
        return picked;
    } catch (const automation::AutomationError&) {
        // A failed pick is no pick; a stop of the session (the terminal
        // closed while the picker waited) or a fault without a number is
        // no "nothing picked" and goes on to the caller.
        return nullptr;
    }
}

// The late-bound entry: omitted arguments become false, 0, 0 and empty texts here, so
// showFormReturn needs no notion of a missing one.
automation::ObjectPtr Application::showFormReturnMember(int32_t itemClass, std::optional<bool> multiSel,
                                                        std::optional<int16_t> viewMode,
                                                        std::optional<int32_t> searchMode,
                                                        std::optional<std::string> searchText,
                                                        std::optional<std::string> filter) {
    return showFormReturn(itemClass, multiSel.value_or(false), viewMode.value_or(0), searchMode.value_or(0),
                          searchText.value_or(""), filter.value_or(""));
}

// The Variant is taken by reference but only read, so the caller's value stays as it was;
// encryptAmtVIP does the same.
std::string Application::decryptAmtVIP(automation::Variant& stored) {
    return MemberCardCodec::DecryptAmount(stored.textOrEmpty());
}

std::string Application::encryptAmtVIP(automation::Variant& amount) {
    return MemberCardCodec::EncryptAmount(amount.textOrEmpty());
}

std::string Application::getVIPStatus(const std::string&, const automation::Variant&) { return {}; }

}  // namespace QelMCBaseData
