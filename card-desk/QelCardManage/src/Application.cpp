/*
 * Opens the card desk's windows by number and tells callers which numbers have one. A single table
 * pairs each number with a name and an opener function; showForm and hasForm both search it, so a
 * new row serves both. Late-bound calls arrive through the class info and end in the same showForm
 * as direct C++ calls. The head-office test is separate and goes straight to the link library.
 */
#include "QelCardManage/Application.h"

#include "QelMCardManage/HeadOfficeLink.h"
#include "frmMCCheck.h"
#include "frmMemCardManage.h"
#include "frmMemberConfig.h"
#include "frmPointManage.h"
#include "frmStoreCardManage.h"
#include "ui/Application.h"

namespace QelCardManage {

namespace {

// The page argument is ignored; it is there so that the function fits the table's opener
// signature.
template <class FormT>
void showDefaultInstance(const automation::Variant&) {
    auto form = ui::defaultInstance<FormT>();
    form->show(ui::vbModal);
    // A form that was only hidden is still loaded after the modal show returns, and as the shared
    // default instance it would keep its state for the next opening.
    if (form->isLoaded()) form->unload();
}

// The points window opens on the page its caller asks for (0 when none).
void showPointWindow(const automation::Variant& page) {
    auto form = ui::defaultInstance<frmPointManage>();
    // Set before show, which blocks until the window closes. Missing, Empty and Null are caught
    // before toLong is tried.
    form->setStabIndex(page.isMissing() || page.isEmptyOrNull() ? int16_t{0} : static_cast<int16_t>(page.toLong()));
    form->show(ui::vbModal);
    if (form->isLoaded()) form->unload();
}

// The desk's windows by number. A window with pages takes the page in the
// argument; a row without an opener is a window this build does not carry.
struct DeskWindow {
    int32_t funcId;
    const char* name;
    void (*open)(const automation::Variant& page);
};

constexpr DeskWindow kWindows[] = {
    {1, "会员卡管理", &showDefaultInstance<frmMemCardManage>},
    {2, "会员设置", &showDefaultInstance<frmMemberConfig>},
    {3, "会员档案审核", &showDefaultInstance<frmMCCheck>},
    {4, "积分管理", &showPointWindow},
    {5, "储值管理", &showStoreCardManage},
};

}  // namespace

const automation::ClassInfo& Application::classInfo() const {
    // Built once, on the first call, and shared by all instances.
    static const automation::ClassInfo info = automation::ClassInfo::build<Application>("Application", [](auto& c) {
        c.method("ShowForm", &Application::showFormLate);
        c.method("ConnHQ", &Application::connHQ);
        c.method("HasForm", &Application::hasForm);
    });
    return info;
}

void Application::showForm(int32_t funcId, const automation::Variant& funClassParam) {
    for (const auto& window : kWindows) {
        if (window.funcId != funcId) continue;
        if (!window.open)
            automation::raise(automation::err::InvalidCall, "QelCardManage.Application.ShowForm",
                              std::string("窗口“") + window.name + "”尚未提供。");
        window.open(funClassParam);
        // The first matching row wins, so numbers in the table must be unique.
        return;
    }
}

void Application::showFormLate(int32_t funcId, const automation::Variant& funClassParam) {
    showForm(funcId, funClassParam);
}

bool Application::hasForm(int32_t funcId) const {
    for (const auto& window : kWindows)
        if (window.funcId == funcId) return window.open != nullptr;
    return false;
}

bool Application::connHQ() { return QelMCardManage::TestHeadOfficeLink(); }

}  // namespace QelCardManage
