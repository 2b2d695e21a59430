// Where the card-type editor's controls stand: its three pages, each a frame
// holding its fields in reading order and its rule grid, and the buttons
// under the pages. The discount grid keeps the width its discount way gives
// it whatever the layout made of the frame.
#include "frmMCTypeEdit.h"
#include "ui/FormLayout.h"

namespace QelMCBaseData {

namespace {

constexpr int NumberWidth = 900, ListWidth = 1500, DateWidth = 1300, RowButtonWidth = 1095;
// The discount grid of the points levels and of the spend bands.
constexpr int LadderGridWidth = 3915;

}  // namespace

void frmMCTypeEdit::layOut() {
    auto basics = [this](ui::FormLayout& page) {
        page.group(fraPage0, [this](ui::FormLayout& g) {
            g.fields(3).field(iptNumber).field(iptName).field(iptUseLimit);
            g.fields(1).field(cmbSuitPrice, ListWidth);
            g.fields(3).field(optDiscType0).field(optDiscType1).field(optDiscType2);
            // The fixed rate copied into every category (way 0), the points
            // basis of the points levels (way 1), and the ladder rows' buttons.
            g.fields(1)
                .field(fltFixRate, NumberWidth)
                .beside(lblCpt(1))
                .beside(cmdConfig)
                .beside(lblCpt(0))
                .beside(cmbPointType, ListWidth)
                .beside(cmdAdd0)
                .beside(cmdDel0);
            g.fill(fpDisc);
        });
    };
    auto points = [this](ui::FormLayout& page) {
        page.group(fraPage1, [this](ui::FormLayout& g) {
            g.fields(3).field(chkPoint).field(optPointType0).field(optPointType1);
            // By spend amount: so many points per amount spent.
            g.fields(1)
                .field(lblCpt(2), intCountAmt, NumberWidth)
                .beside(lblCpt(3))
                .beside(lblCpt(4))
                .beside(lblCpt(5))
                .beside(IntPoint, NumberWidth)
                .beside(lblCpt(6))
                .beside(optPointType2);
            g.fields(2).field(cmdAdd1, RowButtonWidth).field(cmdDel1, RowButtonWidth);
            g.fill(fpPoint);
            // By goods category: one point per amount in the categories without a row.
            g.fields(1).field(lblCpt(7), intCommAmt, NumberWidth).beside(lblCpt(8));
            g.fields(2)
                .field(chkAccumPointPerBill)
                .field(chkMemDiscountRecPoint)
                .field(chkMonthlyIncPoint)
                .beside(IntMonthlyIncDay, NumberWidth)
                .beside(lblMonthlyDay)
                .beside(intMonthlyIncTimes, NumberWidth)
                .beside(lblMonthlyTimes)
                .field(chkWeeklyIncPoint)
                .beside(cmbWeekDay, ListWidth)
                .beside(IntWeeklyIncTimes, NumberWidth)
                .field(chkBirthdayIncPoint)
                .beside(IntBirthdayIncTimes, NumberWidth)
                .field(ChkRangeIncPoint)
                .beside(DtpRangeStartDate, DateWidth)
                .beside(lblRangeTo)
                .beside(DtpRangeEndDate, DateWidth)
                .beside(IntRangeIncTimes, NumberWidth)
                .field(chkBuySPGoodsRecPoint)
                .field(chkMemSpecialRecPoint);
        });
    };
    auto storedValue = [this](ui::FormLayout& page) {
        page.group(fraPage2, [this](ui::FormLayout& g) {
            g.field(chkStore).field(chkPointToStore);
            g.group(picStore,
                    [this](ui::FormLayout& ways) { ways.fields(2).field(optTranceType0).field(optTranceType1); });
            g.fields(2).field(cmdAdd2, RowButtonWidth).field(cmdDel2, RowButtonWidth);
            g.fill(fpStore);
        });
    };
    ui::FormLayout()
        .pages(SSTabMCInfo, {basics, points, storedValue})
        .fields(2)
        .field(chkContinue)
        .field(adoMCType, 3600)
        .buttons({&cmdOK, &cmdSave, &cmdCancel})
        .applyTo(*this);
    // After the layout's own placing on every resize.
    onResize([this] { fitDiscountGrid(); });
}

void frmMCTypeEdit::fitDiscountGrid() {
    if (saleWay_ == 0) fpDisc.setWidth(std::max(0, fraPage0.width() - fpDisc.left() - 50));
    else if (saleWay_ == 1 || saleWay_ == 2) fpDisc.setWidth(LadderGridWidth);
}

}  // namespace QelMCBaseData
