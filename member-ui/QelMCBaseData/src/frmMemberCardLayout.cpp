// Where the member-card list window's controls stand: the two views, each a
// left column beside a right part, the quick-search bar, the search panel,
// the detail tabs and the resize routine that fits them to the window.
#include "frmMemberCard.h"
#include "ui/FormGeometry.h"

namespace QelMCBaseData {

namespace {

// Nothing moves while the window is smaller than this either way.
constexpr int LeastSize = 3640;
// Each view: a left column from 60, the right part from 2920.
constexpr int Edge = 60, LeftWidth = 2800, RightLeft = 2920;
// The tree's title above the tree, the quick-search bar (two rows) above
// the grid, the search head above the result grid.
constexpr int TreeTitleHeight = 360, QueryBarHeight = 780, SearchHeadHeight = 360;
// The detail tabs at the bottom of the browse view, their pages under the
// tab row, the boxes' rows on the pages.
constexpr int TabsHeight = 3000, PageTop = 330, BoxRowsTop = 120, BoxRowStep = 400, DetailBoxHeight = 300;
constexpr int MemberBoxesPerRow = 4, ConsumeBoxesPerRow = 3, BoxNarrower = 240;

}  // namespace

void frmMemberCard::designLayout() {
    ui::placeIn(picExpTitle, {{optByType, 60, 60, 1200, 240}, {optByStatus, 1380, 60, 1200, 240}});
    // The quick-search bar: the typed query on the first row, the birthday
    // query on the second.
    ui::placeIn(picItemTitle, {{lblQuery, 60, 75, 3300, 240},
                               {txtQuery, 3420, 45, 1800, 300},
                               {chkFuzzy, 5340, 60, 1200, 270},
                               {lblResult, 6660, 75, 2340, 240},
                               {cmdBirth, 60, 420, 1100, 330},
                               {bBirth, 1260, 435, 2400, 300},
                               {eBirth, 3780, 435, 2400, 300},
                               {SSPTitleDetail, 6300, 465, 2400, 240}});
    ui::placeIn(picSearchHead, {{lblSearchResult, 60, 75, 6000, 240}});
    ui::placeIn(FraSeachFilter, {{lblName, 120, 315, 900, 240},
                                 {CboItemClass, 1080, 270, 1480, 300},
                                 {lblContains, 120, 735, 900, 240},
                                 {TxtItem, 1080, 690, 1480, 300},
                                 {cmdSearch, 120, 1170, 1150, 360},
                                 {cmdClear, 1410, 1170, 1150, 360}});
    picExpTitle.setHeight(TreeTitleHeight);
    picItemTitle.setHeight(QueryBarHeight);
    picSearchHead.setHeight(SearchHeadHeight);
    FraSeachFilter.setHeight(1740);
    // The browse view at its least height: the tree's title over the tree,
    // the query bar over a grid as tall as the tabs below it.
    setClientArea(12045, Edge + QueryBarHeight + Edge + TabsHeight + Edge + TabsHeight + Edge + tblViewItem.height() +
                             SBar.height());
}

void frmMemberCard::arrangeControls() {
    if (scaleWidth() < LeastSize || scaleHeight() < LeastSize) return;
    const int w = scaleWidth();
    const int panels[] = {30, 30, 20, 20};
    for (int i = 0; i < 4; ++i) SBar.panel(i + 1).setWidth(w * panels[i] / 100);
    const int viewHeight = scaleHeight() - tblViewItem.height() - SBar.height();
    const int rightWidth = w - RightLeft - Edge;
    for (ui::PictureBox* view : {&picExplore, &picSearch}) view->move(0, tblViewItem.height(), w, viewHeight);

    // Browse view: tree title and tree; query bar, grid and detail tabs.
    picExpTitle.move(Edge, Edge, LeftWidth);
    const int treeTop = picExpTitle.top() + picExpTitle.height() + Edge;
    tv.move(Edge, treeTop, LeftWidth, std::max(0, viewHeight - treeTop - Edge));
    picItemTitle.move(RightLeft, Edge, rightWidth);
    const int gridTop = picItemTitle.top() + picItemTitle.height() + Edge;
    const int tabsTop = viewHeight - Edge - TabsHeight;
    Ldg.move(RightLeft, gridTop, rightWidth, std::max(0, tabsTop - Edge - gridTop));
    SSTabAttrRal.move(RightLeft, tabsTop, rightWidth, TabsHeight);
    const int pageWidth = rightWidth - 2 * Edge;
    for (ui::PictureBox* page : {&picMember, &picConsume})
        page->move(Edge, PageTop, pageWidth, TabsHeight - PageTop - Edge);
    const int memberColumn = rightWidth / MemberBoxesPerRow, consumeColumn = rightWidth / ConsumeBoxesPerRow;
    ui::placeInRows(
        ui::elementsOf(array<ui::InputTool>("iptMember")),
        {Edge, BoxRowsTop, memberColumn, BoxRowStep, MemberBoxesPerRow, memberColumn - BoxNarrower, DetailBoxHeight});
    ui::placeInRows(ui::elementsOf(array<ui::InputTool>("iptConsume")),
                    {Edge, BoxRowsTop, consumeColumn, BoxRowStep, ConsumeBoxesPerRow, consumeColumn - BoxNarrower,
                     DetailBoxHeight});

    // Search view: filter panel; search head and result grid.
    FraSeachFilter.move(Edge, Edge, LeftWidth);
    picSearchHead.move(RightLeft, Edge, rightWidth);
    const int resultTop = picSearchHead.top() + picSearchHead.height() + Edge;
    LdgF.move(RightLeft, resultTop, rightWidth, std::max(0, viewHeight - resultTop - Edge));
}

}  // namespace QelMCBaseData
