// Where the stored-value window's controls stand: on each page the search
// row, the grid with its buttons (pages 1 and 2) and the card panel; under
// the tabs the count of changes waiting for head office and the buttons
// shared by the pages.
#include "WaitingChanges.h"
#include "frmStoreCardManage.h"
#include "ui/FormLayout.h"

namespace QelCardManage {

namespace {

constexpr int StoreBoundWidth = 900, StoreBoxWidth = 1800, StorePanelBoxWidth = 1500, StoreButtonWidth = 1095;

}  // namespace

void frmStoreCardManage::layOut() {
    auto single = [this](ui::FormLayout& page) {
        page.fields(3).field(itNo0, StoreBoxWidth).field(itChargeAmt, StoreBoxWidth).field(itActualAmt, StoreBoxWidth);
        page.fields(2);
        for (ui::InputTool* box :
             {&itCardID0, &itFlowId0, &itName0, &itSocialId0, &itLeaveAmt0, &itCardAmt0, &itCardStatus0, &itOperator0,
              &itCharge0, &itAmt0, &itBalanceStyle0, &itOperateDate0, &itMemo0})
            page.field(*box);
    };
    // Pages 1 and 2: the search row, the grid and its buttons, the card panel.
    auto cards = [this](int p) {
        return [this, p](ui::FormLayout& page) {
            page.fields(3)
                .field(itNo[p], StoreBoxWidth)
                .field(array<ui::Label>("lblCaption")[p], itFCardType[p], StoreBoxWidth)
                .field(itLeave_amt[p], StoreBoundWidth)
                .beside(txtLeave_amt[p], StoreBoundWidth)
                .beside(cmdSearch[p]);
            // Hidden from the load on: no room kept for it.
            itFCardStatus[p].setContainer(&sstbStoreCard, p);
            page.fill(vsDetail[p]);
            page.fields(2).field(cmdDel[p], StoreButtonWidth).field(cmdBatchAdd[p], StoreButtonWidth);
            page.fields(3);
            for (ui::InputTool* box : {&itCardID[p], &itFlowId[p], &itName[p], &itSocialId[p], &itLeaveAmt[p]})
                page.field(*box, StorePanelBoxWidth);
            if (p == 2)
                page.field(itPoint, StorePanelBoxWidth)
                    .field(itMemType, StorePanelBoxWidth)
                    .field(itBranch, StorePanelBoxWidth);
        };
    };
    ui::FormLayout()
        .pages(sstbStoreCard, {single, cards(1), cards(2)})
        .field(lblHeadOfficeQueue, WaitingChangesWidth)
        .buttons({&cmdPrint, &cmdOk, &cmdCancel})
        .applyTo(*this);
}

}  // namespace QelCardManage
