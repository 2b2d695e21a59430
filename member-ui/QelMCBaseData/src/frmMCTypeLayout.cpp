// Where the card-type list window's controls stand: the rule view's boxes
// inside the three tab frames as designed, and the resize routine that
// fits the tree, the grid and the tabs to the window.
#include "frmMCType.h"
#include "ui/FormGeometry.h"

namespace QelMCBaseData {

namespace {

// Below this width the window keeps laying out 12045 units across, drawn
// squeezed to the real width.
constexpr int NarrowWindow = 12165, UnitsWhenNarrow = 12045;
// The grid's and the tab area's least height; nothing moves below it.
constexpr int LeastHeight = 3640;
// The tab frames under the tab row, and the rule view's rows in them.
constexpr int FrameLeft = 120, FrameTop = 330, FrameHeight = 2550;
constexpr int RuleBoxHeight = 300, RuleRowTop = 120, RuleGridTop = 540;
// The title row above the grid.
constexpr int TitleHeight = 300;

}  // namespace

void frmMCType::designLayout() {
    // The tree and grid are placed by arrangeControls; the frames' contents
    // stand where the rule view expects them (the grids' sizes follow the
    // frames, below the row of boxes).
    for (ui::Control* c : std::initializer_list<ui::Control*>{&tv, &picItemTitle, &Ldg, &SSTabAttrRal})
        c->setContainer(&fraExplore);
    picItemTitle.setHeight(TitleHeight);
    ui::placeIn(picItemTitle, {{lblItemTitle, 60, 45, 6000, 210}});
    ui::placeIn(SSTabAttrRal, {{lblCard, 0, 60, 3600, 240}});  // on the tab row, whatever page is shown
    ui::placeIn(fra0, {{attr(0), 120, RuleRowTop, 3000, RuleBoxHeight},
                       {attr(1), 3240, RuleRowTop, 3000, RuleBoxHeight},
                       {ldgDiscount, 120, RuleGridTop, 8000, 1500},
                       {caption(1), 6300, RuleRowTop + 30, 300, 240},
                       // The points basis of the discount by points, under the grid that way shortens.
                       {attr(2), 120, FrameHeight - RuleBoxHeight - 60, 3000, RuleBoxHeight}});
    ui::placeIn(fra1, {{attr(7), 120, RuleRowTop, 2600, RuleBoxHeight},
                       {attr(3), 2840, RuleRowTop, 3400, RuleBoxHeight},
                       {linSplit, 2760, RuleGridTop, 15, 1900},
                       {ldgPoint, 2880, RuleGridTop, 5000, 1500},
                       {attr(4), 2880, FrameHeight - RuleBoxHeight - 60, 3600, RuleBoxHeight},
                       {caption(0), 6540, FrameHeight - RuleBoxHeight - 30, 1000, 240},
                       // By spend amount: in the place of the grid, which that way hides.
                       {attr(5), 2880, RuleGridTop, 2400, RuleBoxHeight},
                       {attr(6), 5400, RuleGridTop, 1800, RuleBoxHeight},
                       {caption(2), 7260, RuleGridTop + 30, 300, 240}});
    for (int i = 0; i <= 6; ++i) {
        const int top = RuleGridTop + i * 270;
        ui::placeIn(fra1, {{check(i), 120, top, 240, 240}, {pointSet(i), 420, top, 2280, 240}});
    }
    ui::placeIn(fra2, {{attr(8), 120, RuleRowTop, 2600, RuleBoxHeight},
                       {attr(10), 2840, RuleRowTop, 2600, RuleBoxHeight},
                       {attr(9), 5560, RuleRowTop, 3000, RuleBoxHeight},
                       {ldgStore, 120, RuleGridTop, 8000, 1500}});
    // Shown only for a type whose discount goes by points, or whose points go by spend amount.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&attr(2), &attr(5), &attr(6), &caption(2)})
        c->setVisible(false);
    // The tree column plus a grid of its least height over the tabs' frames.
    setClientArea(UnitsWhenNarrow, 120 + TitleHeight + 120 + LeastHeight + 60 + FrameTop + FrameHeight + 200 +
                                       tblViewItem.height() + SBar.height());
}

void frmMCType::formResize() {
    setScaleWidth(width() < NarrowWindow ? UnitsWhenNarrow : 0);
    arrangeControls();
}

void frmMCType::arrangeControls() {
    if (innerWidth() < LeastHeight || scaleHeight() < LeastHeight) return;
    const int w = scaleWidth(), h = scaleHeight();
    const int bars = tblViewItem.height() + SBar.height();
    fraExplore.move(0, tblViewItem.height(), w, h - bars);
    tv.move(60, 60, 2800, fraExplore.height() - 120);
    const int gridLeft = tv.left() + tv.width() + 60;
    const int gridWidth = fraExplore.width() - gridLeft - 60;
    picItemTitle.move(gridLeft, 60, gridWidth);
    const int gridTop = picItemTitle.height() + 120;
    const int gridHeight = tv.height() - gridTop - 3020;
    Ldg.move(gridLeft, gridTop, gridWidth, gridHeight >= LeastHeight ? gridHeight : LeastHeight);
    const int tabTop = Ldg.top() + Ldg.height() + 60;
    SSTabAttrRal.move(gridLeft, tabTop, gridWidth, std::max(1, tv.height() - tabTop + 60));
    for (int i = 0; i < 3; ++i) container(i).move(FrameLeft, FrameTop, SSTabAttrRal.width() - 240, FrameHeight);
    ldgDiscount.move(ldgDiscount.left(), ldgDiscount.top(), fra0.width() - ldgDiscount.left(),
                     fra0.height() - ldgDiscount.top());
    ldgPoint.move(ldgPoint.left(), ldgPoint.top(), std::max(0, fra1.width() - ldgPoint.left()),
                  fra1.height() - ldgPoint.top() - attr(4).height() - 120);
    ldgStore.move(ldgStore.left(), ldgStore.top(), fra2.width() - ldgStore.left(), fra2.height() - ldgStore.top());
    lblCard.move(SSTabAttrRal.width() - lblCard.width() - 120, lblCard.top());
    const int panels[] = {30, 30, 20, 20};
    for (int i = 0; i < 4; ++i) SBar.panel(i + 1).setWidth(w * panels[i] / 100);
}

}  // namespace QelMCBaseData
