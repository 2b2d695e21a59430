/*
 * Connects the windows to the registry and the dialog layer to the host's services.
 * registerHostWindows adds the classes, offers the report viewer as a form of the host main
 * object, and sets the presenter that shows a notice as a message box. registerPlatform runs the
 * host's own registration first, then the windows, and last gives the ui layer its translator and
 * its wording of failures.
 */
#include "hostui/HostWindows.h"

#include "ReportFilterControl.h"
#include "ReportView.h"
#include "automation/Registry.h"
#include "host/FailureCauses.h"
#include "host/HostMainObject.h"
#include "host/HostServices.h"
#include "host/Language.h"
#include "host/NoticeGlobal.h"
#include "hostui/ExpImpMan.h"
#include "hostui/FormResourceLoader.h"
#include "hostui/GLView.h"
#include "hostui/ItemPicker.h"
#include "hostui/ReportList.h"
#include "hostui/RetailConfigManage.h"
#include "ui/Dialogs.h"
#include "ui/SkinControl.h"
#include "ui/Texts.h"

namespace hostui {
namespace {

// The message box of each kind of notice.
int noticeStyle(host::NoticeKind kind) {
    switch (kind) {
        case host::NoticeKind::Question: return ui::vbYesNo | ui::vbQuestion;
        case host::NoticeKind::Error: return ui::vbOKOnly | ui::vbCritical;
        case host::NoticeKind::Information: break;
    }
    // Reached by Information, and by a value outside the enumeration, so there is a style on every
    // path.
    return ui::vbOKOnly | ui::vbInformation;
}

}  // namespace

void registerHostWindows() {
    auto& registry = automation::Registry::instance();
    registerGLView();
    registerItemPicker();
    registerRetailConfigManage();
    registerExpImpMan();
    registerReportFilterControl();
    registry.addClass<ReportList>("ZarReport.Rpt");
    registry.addClass<ReportView>(ReportView::ProgId);
    registry.addClass<FormResourceLoader>("ZarFrmRes.FrmResLoader");
    registry.addClass<ui::SkinControl>("Vyx_ISIC.Chameleon");
    host::HostMainObject::registerForm(ReportView::ProgId, &ReportView::open);
    host::NoticeGlobal::setPresenter([](host::NoticeKind kind, const std::string& text, const std::string& title) {
        // Only Yes answers true; an Error or Information box has just an OK button, so those
        // notices answer false.
        return ui::MsgBox(text, noticeStyle(kind), title) == ui::vbYes;
    });
}

void registerPlatform() {
    host::registerPlatform();
    registerHostWindows();
    // The forms' terminal speaks the user's language, from the host's texts,
    ui::setTextTranslator([](std::string_view text) { return host::translate(text); });
    // and tells the failures of what the person asks by the one wording of failures.
    ui::setFailureWording([](const automation::ErrorState& error) { return host::toldFailure(error); });
}

}  // namespace hostui
