// Where the points window's controls stand: each page a frame holding its
// search row, its card panel, its grid and the grid's buttons; under the
// tabs the progress bar, the count of changes waiting for head office and
// the buttons shared by the pages.
#include "WaitingChanges.h"
#include "frmPointManage.h"
#include "ui/FormLayout.h"

namespace QelCardManage {

namespace {

constexpr int PointBoundWidth = 900, PanelBoxWidth = 1500, GridButtonWidth = 1095, ProgressWidth = 4800;

}  // namespace

void frmPointManage::layOut() {
    // The panel of the card on the active row (page 0) or of the searched card (page 2).
    auto cardPanel = [this](ui::FormLayout& page, int p) {
        page.group(picDetail[p], [this, p](ui::FormLayout& g) {
            g.fields(4);
            for (ui::InputTool* box : {&itCardID[p], &itName[p], &itMemType[p], &itCardStatus[p], &itSumPoint[p],
                                       &itUsedPoint[p], &itLeavePoint[p], &itEnd[p]})
                g.field(*box, PanelBoxWidth);
        });
    };
    auto gridButtons = [this](ui::FormLayout& page, int p) {
        page.fields(3)
            .field(cmdAdd[p], GridButtonWidth)
            .field(cmdDel[p], GridButtonWidth)
            .field(cmdBatchAdd[p], GridButtonWidth);
    };
    auto points = [&](ui::FormLayout& page) {
        page.group(frm[0], [&](ui::FormLayout& g) {
            g.field(itNo[0]).beside(cmdSearch[0]);
            g.fields(3).field(itCondition1).field(itCondition2).beside(txtLeavePoint, PointBoundWidth);
            g.field(itCondition0);
            g.group(picOption,
                    [this](ui::FormLayout& o) { o.fields(3).field(optAward).field(optDeduct).field(optClear); });
            cardPanel(g, 0);
            g.fill(vsDetail[0]);
            gridButtons(g, 0);
        });
    };
    auto giftSetup = [&](ui::FormLayout& page) {
        page.group(frm[1], [&](ui::FormLayout& g) {
            g.field(itNo[1]).beside(cmdSearch[1]);
            g.fill(vsDetail[1]);
            gridButtons(g, 1);
        });
    };
    auto redemption = [&](ui::FormLayout& page) {
        page.group(frm[2], [&](ui::FormLayout& g) {
            g.field(itNo[2]).beside(cmdSearch[2]);
            cardPanel(g, 2);
            g.fill(vsDetail[2]);
            gridButtons(g, 2);
        });
    };
    ui::FormLayout()
        .pages(sstbPoint, {points, giftSetup, redemption})
        .field(PrbVip, ProgressWidth)
        .field(lblHeadOfficeQueue, WaitingChangesWidth)
        .buttons({&cmdPrint, &cmdOk, &cmdCancel})
        .applyTo(*this);
}

}  // namespace QelCardManage
