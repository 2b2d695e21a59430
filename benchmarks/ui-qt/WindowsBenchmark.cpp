// The forms as windows on the large demo shop (100,000 member cards), under
// Qt's offscreen platform:
// - the member-card list: from the call that opens it to its window painted
//   (the list query, the tree, the ledger's first page of rows drawn);
// - a keystroke in the card desk's card box with its popup name list: from
//   the key event in the box's widget to the popup window painted, for the
//   first keystroke of a text (a new list) and the following one.
//
// MEMBER_BENCH_SHOP=<file>: the demo account set to use (shared with the
// member benchmarks); made there when it does not exist yet.
// WINDOWS_BENCH_ROUNDS: readings per keystroke figure (5).

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QelMCBaseData/Registration.h"
#include "QelMCardManage/Registration.h"
#include "QelMMCBaseData/Registration.h"
#include "QelSubClassLib/Registration.h"
#include "ZarGLNameListLib2/GLNameList.h"
#include "ZarGLNameListLib2/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarNLLib2/Registration.h"
#include "ZarVBF/Registration.h"
#include "automation/Registry.h"
#include "benchsupport/LargeDemoShop.h"
#include "benchsupport/Timing.h"
#include "hostui/HostWindows.h"
#include "tsql/Engine.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Session.h"
#include "ui/TextBox.h"
#include "uiqt/WindowsFrontEnd.h"

namespace {

using benchsupport::median;
using benchsupport::seconds;

constexpr const char* kDeskFilter = "(FCardStatus<>'9' and FCardStatus<>'3' and FDeleted=0)";
constexpr int32_t kMemberCardClass = 50;
constexpr int32_t kMemberCardList = 18;

class DeskCardBox : public ui::Form {
public:
    DeskCardBox() : Form("frmCardDesk") {
        setCaption("会员卡管理");
        move(0, 0, 6000, 2000);
        txt.move(120, 120, 3000, 315);
    }
    ui::TextBox& txt = add<ui::TextBox>("txtCard");
};

// Paints a window now, as the screen would show it.
void paint(QWidget* w) {
    if (w) (void)w->grab();
}

}  // namespace

int main() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tsql::installAsDefaultExecutor();
    hostui::registerPlatform();
    benchsupport::LargeDemoShop shop("MEMBER_BENCH_SHOP", "windows");
    const long rounds =
        std::max(1L, std::atol(std::getenv("WINDOWS_BENCH_ROUNDS") ? std::getenv("WINDOWS_BENCH_ROUNDS") : "5"));
    ZarGlobal::registerClasses();
    ZarVBF::registerClasses();
    QelMCardManage::registerClasses();
    QelMMCBaseData::registerClasses();
    QelMCBaseData::registerClasses();
    ZarNLLib2::registerClasses();
    ZarGLNameListLib2::registerClasses();
    shop.signIn();

    ui::Session session;
    uiqt::WindowsFrontEnd windows;
    ui::app().setDriver(&windows);

    double list = 0;
    {
        auto entry = automation::CreateObject("QelMCBaseData.Application");
        list = seconds([&] {
            entry->call("ShowBaseData", 50);
            windows.repaintNow();
            paint(windows.windowOf(*ui::app().activeForm()));
        });
        ui::app().activeForm()->unload();
    }
    std::printf("Windows on the large demo shop (offscreen):\n");
    std::printf("  member-card list: open to first paint          %8.3f s\n", list);

    std::vector<double> first, following;
    for (long r = 0; r < rounds; ++r) {
        auto form = std::make_shared<DeskCardBox>();
        auto names = std::make_shared<ZarGLNameListLib2::GLNameList>();
        form->show();
        names->setLookUpClassID(kMemberCardClass);
        names->setFilter(kDeskFilter);
        names->setHotTrace(true);
        automation::Variant boxObject(automation::ObjectPtr(form->txt.shared_from_this()));
        names->attach(boxObject, kMemberCardList);
        form->txt.setFocus();
        form->txt.setText("880");
        form->txt.setSelStart(3);
        windows.repaintNow();
        QWidget* box = windows.widgetOf(form->txt);
        auto keystroke = [&](char c) {
            return seconds([&] {
                QTest::keyClick(box, c);
                windows.repaintNow();
                paint(windows.popupWindow());
            });
        };
        first.push_back(keystroke('0'));
        following.push_back(keystroke('1'));
        names->detach();
        form->unload();
        windows.repaintNow();
    }
    std::printf("  card box keystroke, popup painted (\"8800\")   %8.2f ms  (median of %ld)\n", median(first) * 1e3,
                rounds);
    std::printf("  following keystroke (\"88001\")                %8.2f ms\n", median(following) * 1e3);
    ui::app().setDriver(nullptr);
    return 0;
}
