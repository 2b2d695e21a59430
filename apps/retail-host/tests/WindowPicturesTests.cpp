// Pictures of the main windows as a clerk sees them, drawn from the demo
// shop under Qt's offscreen platform: each window is opened as a person
// would (the host's command line, then what the person does in it) and
// grabbed into a PNG file of the window's size. CI checks that every picture
// is drawn, and that the pictures in docs/windows, which the README shows,
// are there at the windows' sizes; tools/draw-windows draws them there again
// (RETAIL_WINDOW_PICTURES names the folder; else they go to the test's own).
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "WindowsHostTest.h"
#include "ui/Script.h"

namespace {

namespace fs = std::filesystem;

struct PictureVisit {
    std::string start;               // the command line after "retail-host"
    std::vector<std::string> steps;  // script commands; "picture NAME" draws the active window into NAME.png
};

const std::vector<PictureVisit>& pictureVisits() {
    // A card of the demo shop in use, with a stored value and points.
    static const std::vector<PictureVisit> visits{
        {"run 20100103",
         {"expect form frmMemCardManage", "focus itNumber", "type 8800000004", "click cmdSearch", "picture card-desk"}},
        {"run 20100108",
         {"expect form frmStoreCardManage", "focus itNo(1)", "type 8800000004", "click cmdSearch(1)",
          "picture stored-value"}},
        {"run 20100107", {"expect form frmPointManage", "click cmdSearch(0)", "picture points"}},
        {"run 20100102",
         {"expect form frmMemberCard", "picture member-cards", "pick Ldg 2", "click tblViewItem iEdit",
          "expect form frmMCEdit", "picture member-card-editor"}},
        {"run 20100101",
         {"expect form frmMCType", "pick Ldg 1", "click tblViewItem iEdit", "expect form frmMCTypeEdit",
          "picture card-type-editor"}},
        {"run item 02.00007", {"expect form frmItem", "picture item-prices"}},
        {"run 20080201",
         {"expect form frmPos", "picture base-data-list", "dblclick lvInfo 1", "expect form frmPosEdit",
          "picture base-data-editor"}},
        {"run rpt10801",
         {"expect form frmFilter10801", "picture report-filter", "click VyxRptFilter OK", "expect form frmReportView",
          "picture report-viewer"}},
        {"run 20080202", {"expect form frmCreateSaleBill", "pick cmbDept 门店销售部", "picture pos-bills"}},
        {"run hook",
         {"expect form frmHook", "pick cboHookType 采购发票", "set txtInvoice HK-PI-001", "click cmdOpen",
          "picture hooking"}},
        {"run acctctl", {"expect form frmAcctCtl", "picture account-control"}},
    };
    return visits;
}

class WindowPictures : public hosttest::WindowsHostTest {
protected:
    WindowPictures() : WindowsHostTest("retail-host-pictures") {}

    // Draws the active form's window into `name`.png and checks the
    // picture: of the window's size (its client area in pixels) and not
    // blank.
    void picture(const std::string& name) {
        ui::Form& f = activeForm();
        windows->repaintNow();
        QWidget& window = *windows->windowOf(f);
        const QImage shot = window.grab().toImage();
        const fs::path file = folder / (name + ".png");
        ASSERT_TRUE(shot.save(QString::fromStdString(file.string()))) << file;
        const QImage saved(QString::fromStdString(file.string()));
        const QSize clientArea((f.innerWidth() + 7) / 15, (f.scaleHeight() + 7) / 15);
        EXPECT_EQ(saved.size(), window.size() * window.devicePixelRatio()) << name;
        EXPECT_EQ(window.size(), clientArea) << name;
        std::set<QRgb> colours;
        for (int y = 0; y < saved.height() && colours.size() < 8; y += 3)
            for (int x = 0; x < saved.width(); x += 3) colours.insert(saved.pixel(x, y));
        EXPECT_GE(colours.size(), 8u) << name << " is blank";
        // The README shows the committed picture: it must be there, and as
        // large as the window is now.
        const QImage shown(QString::fromStdString(std::string(RETAIL_SOURCE_DIR) + "/docs/windows/" + name + ".png"));
        EXPECT_EQ(shown.size(), saved.size())
            << "docs/windows/" << name << ".png is missing or not of its window's size: run tools/draw-windows";
        drawn.push_back(name);
    }

    fs::path folder;
    std::vector<std::string> drawn;
};

TEST_F(WindowPictures, TheMainWindowsAreDrawnIntoPicturesOfTheirSize) {
    const char* wanted = std::getenv("RETAIL_WINDOW_PICTURES");
    folder = wanted && *wanted ? fs::path(wanted) : dir.path() / "pictures";
    fs::create_directories(folder);
    std::vector<std::string> named;
    for (const auto& visit : pictureVisits()) {
        for (const auto& step : visit.steps)
            if (step.rfind("picture ", 0) == 0) {
                named.push_back(step.substr(8));
                then([this, name = step.substr(8)] { picture(name); });
            } else {
                then([step] { ui::ScriptInterpreter().run(step); });
            }
        EXPECT_EQ(runInWindows(visit.start), 0) << visit.start << "\n" << output;
        EXPECT_TRUE(steps.empty()) << visit.start << ": " << steps.size() << " steps were not played";
        steps.clear();
    }
    EXPECT_EQ(drawn, named);
}

}  // namespace
