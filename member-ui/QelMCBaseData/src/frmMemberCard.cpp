/*
 * Runs the member card window: a tree of types or statuses filters one loaded recordset, a grid
 * shows a clone of it, and two panes show the current card. Loading sets up the grids, then the
 * tree, then the list, because the list's filter is read from the selected node. Clicks and
 * sorting refill the grid through fillGrid and end in showCurrentCard, which looks the card up by
 * number and sets the tools. Search results have their own grid and list, and shownGrid decides
 * which grid is acted on. A viewMode_ of 2 or more makes the window a picker, and 3 or more opens
 * it on the search.
 */
#include "frmMemberCard.h"

#include <algorithm>
#include <chrono>
#include "FormValues.h"

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardList.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "frmMCEdit.h"
#include "host/ProxyGlobal.h"
#include "sqltext/SqlText.h"
#include "ui/Application.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

// The grid's face switch for selecting several rows, set for both grids in initCardWindow.
constexpr int MultiRowFlag = 512;

// One read-only box of a detail pane. The number mark makes fillCardDetail show an empty value as
// zero and format the text.
struct DetailBox {
    const char* caption;
    const char* field;
    bool number;
};

// Entry i fills member(i). The loops here run from 0 to 15, so a new entry also needs a new box
// and a higher end in each of them.
const DetailBox MemberBoxes[] = {
    {"姓名：", "FVipName", false},     {"性别：", "FVipSex", false},         {"出生日期：", "birthday", false},
    {"婚姻状况：", "marriage", false}, {"手机：", "mobile", false},          {"固定电话：", "FVipTel", false},
    {"工作单位：", "company", false},  {"收入范围：", "FSalaryName", false}, {"E_Mail：", "FVipEmail", false},
    {"证件号：", "FSocialId", false},  {"文化程度：", "FEducation", false},  {"联系地址：", "FVipAdd", false},
    {"邮政编码：", "FVipZip", false},  {"爱好：", "favor", false},           {"备注：", "memo", false},
    {"民族：", "FNation", false},
};

// Entry i fills consume(i), with loops running from 0 to 8. Entry 0 is a count and is shown whole;
// the other numbers get two decimals.
const DetailBox ConsumeBoxes[] = {
    {"消费次数：", "FConsumVipCount", true}, {"最近消费时间：", "FSaleDate", false},
    {"会员消费额：", "FConsumVipAmt", true}, {"当前积分：", "cur_num", true},
    {"累计积分：", "FAccNum", true},         {"已用积分：", "FDecNum", true},
    {"当前金额：", "FResidualAmt", true},    {"储值消费额：", "FConsumAmt", true},
    {"积分转储值额：", "FVipSavAmt", true},
};

}  // namespace

// Builds the controls and connects the handlers; no data is read until formLoad runs.
frmMemberCard::frmMemberCard() : Form("frmMemberCard") {
    setCaption("会员卡");
    setKeyPreview(true);
    // The boxes are made first, because the captions, containers and locks further down reach them
    // by index.
    for (int i = 0; i <= 15; ++i) iptMember_.push_back(&add<ui::InputTool>("iptMember", i));
    for (int i = 0; i <= 8; ++i) iptConsume_.push_back(&add<ui::InputTool>("iptConsume", i));
    tblViewItem.addTool("iExplore", "浏览");
    tblViewItem.addTool("iSearch", "搜索");
    tblViewItem.addTool("iNew", "新增", "新增类别(Ctrl +N)");
    tblViewItem.addTool("iExtandCard", "发卡");
    tblViewItem.addTool("iEdit", "修改", "修改(Ctrl + M)");
    tblViewItem.addTool("iDel", "删除", "删除(Ctrl + D)");
    tblViewItem.addTool("iRefresh", "刷新");
    tblViewItem.addTool("iImport", "引入");
    tblViewItem.addTool("iExport", "引出");
    tblViewItem.addTool("iDisable", "禁用");
    tblViewItem.addTool("iEnable", "反禁用");
    tblViewItem.addTool("iPrint", "打印");
    tblViewItem.addTool("iPreview", "预览");
    tblViewItem.addTool("iExit", "关闭", "退出(Ctrl +Q)");
    while (SBar.panelCount() < 4) SBar.addPanel();
    optByType.setCaption("按类别");
    optByStatus.setCaption("按状态");
    lblQuery.setCaption("输入会员卡号、卡面卡号、手机号(&Q)");
    chkFuzzy.setCaption("模糊查询");
    cmdBirth.setCaption("生日查询");
    bBirth.setCaption("开始日期");
    eBirth.setCaption("截止日期");
    lblName.setCaption("名称(&M):");
    lblContains.setCaption("包含(&T):");
    cmdSearch.setCaption("搜索(&F)");
    cmdClear.setCaption("清空(&C)");
    SSTabAttrRal.setTabs(2);
    SSTabAttrRal.setTabCaption(0, "会员信息");
    SSTabAttrRal.setTabCaption(1, "消费信息");
    picMember.setContainer(&SSTabAttrRal, 0);
    picConsume.setContainer(&SSTabAttrRal, 1);
    for (int i = 0; i <= 15; ++i) {
        member(i).setCaption(MemberBoxes[i].caption);
        member(i).setContainer(&picMember);
    }
    for (int i = 0; i <= 8; ++i) {
        consume(i).setCaption(ConsumeBoxes[i].caption);
        consume(i).setContainer(&picConsume);
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{&picExpTitle, &tv, &picItemTitle, &Ldg, &SSTabAttrRal})
        c->setContainer(&picExplore);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&picSearchHead, &LdgF, &FraSeachFilter})
        c->setContainer(&picSearch);
    designLayout();

    onLoad([this] { formLoad(); });
    onResize([this] { arrangeControls(); });
    onActivate([this] { formActivate(); });
    // The row providers refer to listRows_ and searchRows_ themselves, not to copies, so after
    // this reset they see null and answer nothing.
    onUnload([this](bool&) {
        typeList_.reset();
        listRows_.reset();
        searchRows_.reset();
        cardList_.reset();
        searchList_.reset();
    });
    onKeyPress([this](int& key) {
        if (key != 13) return;
        // Enter in a search box only searches.
        if (ui::Control* active = ui::app().focusedControl(); active == &txtQuery || active == &TxtItem) return;
        // The key is used up here. A picker hands back its selection; the list window treats Enter
        // as a double click on the current row.
        key = 0;
        if (viewMode_ >= 2) returnSelection();
        else gridDoubleClicked(Ldg);
    });
    tv.onNodeClick([this](ui::Node&) { nodeClicked(); });
    // buildTree leaves the root selected, so the list must be filtered again; without the second
    // call the grid would keep the cards of the node chosen before.
    optByType.onClick([this] {
        buildTree(0);
        nodeClicked();
    });
    optByStatus.onClick([this] {
        buildTree(1);
        nodeClicked();
    });
    for (ui::LedgerGrid* grid : {&Ldg, &LdgF}) {
        grid->onDblClick([this, grid] { gridDoubleClicked(*grid); });
        grid->onNotify([this, grid](int kind, const std::string& name, automation::Variant& v1, automation::Variant& v2,
                                    bool& handled) {
            // The notice also comes with equal values, and then no card needs to be looked up
            // again.
            if (name == "SelChanged" && v1.toLong() != v2.toLong()) showCurrentCard();
            // The grid counts its columns from 1; column 1 shows entry 0 of the table.
            if (kind == 4 && name == "Sort" && v1.toLong() > 0) {
                sortList(*grid, v1.toLong() - 1, v2.toBool());
                handled = true;
            }
        });
    }
    SSTabAttrRal.onTabClick([this](int previous) {
        (previous == 0 ? picMember : picConsume).setVisible(false);
        (SSTabAttrRal.tab() == 0 ? picMember : picConsume).setVisible(true);
    });
    tblViewItem.onToolClick([this](ui::Tool& tool) { toolClicked(tool.getName()); });
    txtQuery.onKeyDown([this](int& keyCode, int) {
        if (keyCode == 13) quickQuery();
    });
    txtQuery.onKeyPress([](int& key) {
        // Only plain letters and digits get through, with 8 (Backspace) and 13 (Enter) let by so
        // that the box can be corrected and the query started.
        bool letter = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
        if (!letter && !(key >= '0' && key <= '9') && key != 8 && key != 13) key = 0;
    });
    cmdBirth.onClick([this] { birthdayQuery(); });
    cmdSearch.onClick([this] {
        searchCards();
        // The focus moves to the results only when that grid can take it.
        if (LdgF.visible() && LdgF.enabled()) LdgF.setFocus();
    });
    TxtItem.onKeyDown([this](int& keyCode, int) {
        if (keyCode != 13) return;
        searchCards();
        if (LdgF.visible() && LdgF.enabled()) LdgF.setFocus();
    });
    cmdClear.onClick([this] { TxtItem.setText(""); });
}

// The order is fixed: initCardWindow makes the row holders that fillGrid writes to, and buildTree
// selects the node from which loadCardList takes its filter.
void frmMemberCard::formLoad() {
    if (!CheckAccess(RightsGroup, 70, 1, "QelMCBaseDate.frmMemberCard_ReadData")) {
        // Leaving at once after the unload keeps a clerk without the right from having any card
        // read.
        unload();
        return;
    }
    initCardWindow();
    setBranchButtons();
    buildTree(0);
    loadCardList();
    cmlISIC.apply(*this);
}

// Runs at each return to the window, not just at the first showing, so it sets visibility and tool
// marks afresh from viewMode_ and keeps the current row where it can.
void frmMemberCard::formActivate() {
    const bool search = viewMode_ >= 3;
    picExplore.setVisible(!search);
    picSearch.setVisible(search);
    Ldg.setVisible(!search);
    LdgF.setVisible(search);
    if (search && !searchText_.empty()) {
        TxtItem.setText(searchText_);
        searchCards();
    }
    tblViewItem.tool("iExplore").setChecked(!search);
    tblViewItem.tool("iSearch").setChecked(search);
    if (!search && Ldg.enabled()) Ldg.setFocus();
    // The window opens on the list's title row; coming back to it (from an
    // editor that saved a card, from another window) keeps the row current
    // that the clerk or the save made current.
    if (!activatedBefore_ || Ldg.currentRow() > Ldg.rows()) Ldg.setCurrentRow(1);
    activatedBefore_ = true;
    // The card just saved is made current in whichever grid is shown, then forgotten, so that a
    // later activation does not jump back to it.
    makeCardCurrent(shownGrid(), savedCard_);
    savedCard_.clear();
    showCurrentCard();
    picMember.setVisible(SSTabAttrRal.tab() == 0);
    picConsume.setVisible(SSTabAttrRal.tab() == 1);
}

void frmMemberCard::initCardWindow() {
    optByType.setValue(true);
    // The search reads which field is chosen: the box takes nothing typed.
    CboItemClass.setStyle(2);
    CboItemClass.clear();
    CboItemClass.addItem("卡号");
    CboItemClass.addItem("持卡人");
    // A searchMode_ other than 0 or 1 leaves no field chosen.
    CboItemClass.setListIndex(searchMode_ >= 0 && searchMode_ <= 1 ? searchMode_ : -1);
    // Modes 0, 1 and 3 always allow several rows; the others only when multiSel_ asks for it.
    const bool multi = viewMode_ == 0 || viewMode_ == 1 || viewMode_ == 3 || multiSel_;
    // Both grids show every column of the table (entries 0 to 38).
    const int columns = static_cast<int>(memberCardFields().size());
    listRows_ = std::make_shared<BaseDetail>();
    searchRows_ = std::make_shared<BaseDetail>();
    for (ui::LedgerGrid* grid : {&Ldg, &LdgF}) {
        grid->setFaceSwitch(MultiRowFlag, multi);
        // The single row is the title row; card rows come with fillGrid.
        grid->setRows(1);
        grid->setCols(columns);
        BaseDetail& rows = rowsOf(*grid);
        rows.setLdg(std::static_pointer_cast<ui::LedgerGrid>(grid->shared_from_this()));
        rows.setFieldSpecs(memberCardFields());
        // The member itself has to be passed, because the provider keeps a reference to it; a
        // local pointer would be gone by the time the grid asks for a row.
        answerRowText(*grid, grid == &Ldg ? listRows_ : searchRows_);
    }
    for (auto* box : iptMember_) {
        box->setDisplayStyle(2);
        box->setLocked(true);
    }
    for (int i = 0; i <= 8; ++i) {
        consume(i).setDisplayStyle(2);
        consume(i).setLocked(true);
        // Only the number boxes get a format; the date among them stays as text.
        if (ConsumeBoxes[i].number) consume(i).setFormat(i == 0 ? "0" : "0.00");
    }
    bBirth.setFormat("MM-dd");
    eBirth.setFormat("MM-dd");
    // The birthday range starts as the whole year, month and day only.
    bBirth.setText("01-01");
    eBirth.setText("12-31");
}

// Connects a grid to its row holder: row 1 is the title, and later rows are card rows whose colour
// may be set along with the text.
void frmMemberCard::answerRowText(ui::LedgerGrid& grid, const std::shared_ptr<BaseDetail>& rows) {
    // The providers go when the form unloads; a window may still ask for rows until it is gone.
    grid.onGetRowText([this, &rows](int row, std::string& text, int32_t& colour) {
        if (!rows) return;
        text = row == 1 ? rows->tRowData(1) : rows->dRowVipData(row, colour);
        if (row == 1 || refusedCards_.empty()) return;
        // The card number stands between the first and second bar of the row text: "1|A100|..."
        // gives A100. With fewer than two bars the row keeps its colour.
        size_t first = text.find('|');
        size_t second = first == std::string::npos ? first : text.find('|', first + 1);
        if (second != std::string::npos && refusedCards_.count(text.substr(first + 1, second - first - 1)))
            colour = Red;
    });
}

// Mode 0 lists the card types, any other mode the fixed statuses. Both leave the root selected,
// which stands for no choice of type or status.
void frmMemberCard::buildTree(int mode) {
    try {
        tv.setImageList(std::static_pointer_cast<automation::Object>(lmglst.shared_from_this()));
        tv.clear();
        ui::Node& root = tv.addNode(nullptr, 0, "Root", "会员卡", 1, 2);
        root.setExpanded(true);
        tv.setSelectedItem(&root);
        if (mode == 0) {
            // The types are read once and kept; refreshList drops them to have them read again.
            if (!typeList_) typeList_ = std::dynamic_pointer_cast<lumo::Vector>(getBaseDataList(51, "", true));
            // After a failed read the tree holds just its root, and the card list can still be
            // used.
            if (!typeList_) return;
            for (int32_t i = 1; i <= typeList_->count(); ++i) {
                auto type = std::dynamic_pointer_cast<lumo::Dictionary>(typeList_->item(i).toObject());
                if (!type) continue;
                std::string id = vb::Trim(type->item("FTypeId").textOrEmpty());
                ui::Node& node =
                    tv.addNode(&root, 4, "K_" + id, id + " - " + vb::Trim(type->item("type_name").textOrEmpty()), 3);
                // The tag carries the bare id for nodeCondition, while the key has a K_ in front
                // and the text also holds the name.
                node.setTag(id);
            }
        } else {
            // The first value is the stored status, kept as the tag; the number in the caption is
            // only for display. Status 9 shows as 1, status 0 as 2.
            const char* statuses[][2] = {
                {"9", "1-未使用"}, {"0", "2-正常"}, {"1", "3-失效"}, {"2", "4-挂失"}, {"3", "5-作废"}};
            for (auto& s : statuses) tv.addNode(&root, 4, std::string("K_") + s[0], s[1], 3).setTag(s[0]);
        }
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
    }
}

std::string frmMemberCard::selectedNodeCondition() {
    ui::Node* node = tv.selectedItem();
    // No selected node counts as the root, so the tag is not read from a null pointer.
    return nodeCondition(!node || vb::UCase(node->key()) == "ROOT", optByType.value(), node ? node->tag() : "");
}

void frmMemberCard::nodeClicked() {
    // The tree can be clicked, or rebuilt by the option buttons, before a list has been loaded or
    // after its loading failed.
    if (!cardList_) return;
    cardList_->setFilter(automation::Variant(""));
    cardList_->setFilter(automation::Variant(selectedNodeCondition()));
    // Counted after the filter is set, so the caption gives the cards of the chosen node and not
    // of the whole list.
    showRecordCount();
    fillGrid(Ldg, cardList_);
    showCurrentCard();
}

// Reads a base data list from the middle tier. A failure is shown to the clerk and returned as
// null, so callers have to test the result. They also cast it: buildTree asks with package true
// and expects a vector, loadCardList with false and expects a recordset.
automation::ObjectPtr frmMemberCard::getBaseDataList(int32_t baseNumber, const std::string& filter, bool package) {
    try {
        auto profile = automation::CreateObject("QelCorvGL.SystemProfile");
        int32_t option = profile->call("GetSystemProfile", "Base", "DisplayDeleted", 0).toLong();
        auto tier = host::ProxyGlobal::instance()->createInstance("QelMMCBaseData.VIPMaintain");
        tier->let("BaseNumber", automation::Variant(std::to_string(baseNumber)));
        automation::Variant list = tier->call("GetList", filter, "", package, option);
        return list.isObject() ? list.toObject() : nullptr;
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
        return nullptr;
    }
}

void frmMemberCard::loadCardList() {
    // The red marks belong to the list shown so far and must not pass to the new one.
    refusedCards_.clear();
    auto started = std::chrono::steady_clock::now();
    cardList_ = std::dynamic_pointer_cast<ado::Recordset>(getBaseDataList(50, filter_, false));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Formatting and reading back rounds the time to one decimal: 1.26 seconds are kept as 1.3.
    loadSeconds_ = vb::Val(vb::Format(automation::Variant(seconds), "##0.0"));
    if (cardList_) {
        cardList_->setFilter(automation::Variant(""));
        cardList_->setFilter(automation::Variant(selectedNodeCondition()));
    }
    fillGrid(Ldg, cardList_);
    showRecordCount();
    // With the list grid hidden, the search grid's current card is left alone.
    if (Ldg.visible()) showCurrentCard();
}

// The grid gets a clone with the list's filter and order copied over, so reading rows for display
// does not move the list's own position. A null list is passed on as null.
void frmMemberCard::fillGrid(ui::LedgerGrid& grid, const std::shared_ptr<ado::Recordset>& list) {
    std::shared_ptr<ado::Recordset> shown;
    if (list) {
        shown = list->clone();
        shown->setFilter(list->filter());
        shown->setSort(list->sort());
    }
    SBar.panel(1).setText("正在读取数据...");
    BaseDetail& rows = rowsOf(grid);
    rows.setVipInfo(shown);
    rows.takeJournalVipData();
    SBar.panel(1).setText("就绪");
}

void frmMemberCard::showRecordCount() {
    lblResult.setCaption("共" + std::to_string(cardList_ ? cardList_->recordCount() : 0) + "条记录");
}

// A current card row takes the first panel with its card and face numbers, such as "1001-A7"; the
// given text appears only when no card row is current.
void frmMemberCard::showStatusText(const std::string& text) {
    ui::LedgerGrid& grid = shownGrid();
    int row = grid.currentRow();
    SBar.panel(1).setText(
        row > 1 && row <= grid.rows() ? grid.cellText(row, ColCard) + "-" + grid.cellText(row, ColFace) : text);
    SBar.panel(2).setText(" F5-基本信息；F6-附加信息 ");
    SBar.panel(3).setText("取数时间:" + vb::Format(automation::Variant(loadSeconds_), "##0.0") + "秒");
}

void frmMemberCard::sortList(ui::LedgerGrid& grid, int32_t column, bool ascending) {
    // Column is an entry of memberCardFields, and this range test must come before the table is
    // indexed. Entry 0 cannot be sorted by, and a grid without card rows has nothing to sort.
    if (grid.rows() <= grid.fixedRows() || column <= 0 || column >= static_cast<int32_t>(memberCardFields().size()))
        return;
    std::shared_ptr<ado::Recordset> list = &grid == &LdgF ? searchList_ : cardList_;
    if (!list) return;
    try {
        std::string field = memberCardFields()[column].name;
        // The balance column sorts by the amount, not by its stored text.
        if (field == "FResidualAmt") field = "FResidualAmt1";
        // Only the main list follows the tree; the search list keeps the filter it has.
        if (&grid == &Ldg) {
            list->setFilter(automation::Variant(""));
            list->setFilter(automation::Variant(selectedNodeCondition()));
        }
        // The card the clerk had current stays current wherever the order
        // puts it: the pane and the tools go on acting on the card shown.
        const int row = grid.currentRow();
        const std::string current =
            row > grid.fixedRows() && row <= grid.rows() ? grid.cellText(row, ColCard) : std::string();
        // The field gets its direction behind it, for example "FCardId ASC".
        list->setSort(field + (ascending ? " ASC" : " Desc"));
        // The clone in fillGrid copies the order, so the list must be sorted first. The current
        // card is looked for after the refill, when the rows stand in their new places.
        fillGrid(grid, list);
        makeCardCurrent(grid, current);
        grid.forceRefresh();
        showCurrentCard();
    } catch (const automation::AutomationError&) {
        // A list that cannot be sorted keeps its order.
        automation::DropError(automation::Dropped::Look);
    }
}

// Gives the search grid whenever the main one is hidden, even if neither is visible;
// setGridButtons tests for that case itself.
ui::LedgerGrid& frmMemberCard::shownGrid() { return Ldg.visible() ? Ldg : LdgF; }

// Brings currentCard_, the panes, the status bar and the tools in line with the current row.
// Whatever moves the row or refills the grid should end here, or the tools would act for another
// card.
void frmMemberCard::showCurrentCard() {
    try {
        ui::LedgerGrid& grid = shownGrid();
        int row = grid.currentRow();
        std::string card = row > grid.fixedRows() && row <= grid.rows() ? grid.cellText(row, ColCard) : std::string();
        if (card.empty()) {
            // On the title row or past the last row there is no card, and openCardEditor relies on
            // the null to tell.
            currentCard_.reset();
        } else if (cardList_) {
            // The search by number runs on a clone, because setting this filter on cardList_ would
            // replace the tree's filter.
            auto found = cardList_->clone();
            found->setFilter(automation::Variant("FCardId =" + sqltext::filterString(card)));
            if (!found->eof()) {
                currentCard_ = QelMCardManage::RecordsetToDictionary(*found);
                fillCardDetail();
            }
        }
        showStatusText("");
        // The row decides first and the card's status afterwards. In the other order the row's
        // rule would switch iEdit back on for a card whose status forbids it.
        setGridButtons();
        if (currentCard_) {
            // A record without the field counts as status 0, the normal one.
            automation::Variant status =
                currentCard_->lookup("FCardStatus") ? currentCard_->item("FCardStatus") : automation::Variant(0);
            setStatusButtons(static_cast<int>(vb::Val(status.textOrEmpty())));
        }
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
    }
}

void frmMemberCard::fillCardDetail() {
    if (!currentCard_) return;
    // A field the record lacks gives an empty value, so its box is cleared and does not keep the
    // last card's text.
    auto valueOf = [this](const char* field) {
        return currentCard_->lookup(field) ? currentCard_->item(field) : automation::Variant();
    };
    for (int i = 0; i <= 15; ++i) member(i).setText(valueOf(MemberBoxes[i].field).textOrEmpty());
    for (int i = 0; i <= 8; ++i) {
        automation::Variant v = valueOf(ConsumeBoxes[i].field);
        std::string text = v.textOrEmpty();
        // The balance is stored as scrambled text and has to be decoded before vb::Val can read a
        // number from it.
        if (std::string(ConsumeBoxes[i].field) == "FResidualAmt") text = MemberCardCodec::DecryptAmount(text);
        else if (ConsumeBoxes[i].number && text.empty()) text = "0";
        // An empty amount has become "0" above and shows as 0.00; a count of 3 in box 0 shows as
        // 3.
        if (ConsumeBoxes[i].number) text = vb::Format(automation::Variant(vb::Val(text)), i == 0 ? "0" : "0.00");
        consume(i).setText(text);
    }
}

void frmMemberCard::setGridButtons() {
    if (!Ldg.visible() && !LdgF.visible()) return;
    ui::LedgerGrid& grid = shownGrid();
    int row = grid.currentRow();
    const bool onCard = row > 1 && row > grid.fixedRows() && row <= grid.rows();
    // The text itself is dropped: asking for it makes the provider run, and the provider decides
    // the colour tested next.
    if (onCard) grid.rowText(row);
    // A red card can still be changed or deleted, but not disabled.
    if (onCard && grid.rowForeColor(row) == Red) {
        tblViewItem.tool("iDisable").setEnabled(false);
        tblViewItem.tool("iEdit").setEnabled(true);
        tblViewItem.tool("iDel").setEnabled(true);
    } else {
        for (const char* t : {"iDisable", "iEdit", "iDel"}) tblViewItem.tool(t).setEnabled(onCard);
        if (onCard) tblViewItem.tool("iEnable").setEnabled(true);
    }
}

// Narrows what setGridButtons allowed: issuing is for status 9, unused, and changing for status 0,
// normal. A branch with cards of its own has only the edit tool set here.
void frmMemberCard::setStatusButtons(int status) {
    if (QelMCardManage::IsBranch() && !QelMCardManage::IsCardShareType()) {
        tblViewItem.tool("iEdit").setEnabled(status == 0);
        return;
    }
    tblViewItem.tool("iExtandCard").setEnabled(status == 9);
    tblViewItem.tool("iEdit").setEnabled(status == 0);
}

// Decides which tools exist for this window at all; enabling them row by row is left to
// setGridButtons and setStatusButtons.
void frmMemberCard::setBranchButtons() {
    // A picker chooses cards; the list's own window adds, changes, deletes, imports and exports them.
    if (viewMode_ >= 2) {
        for (const char* t : PickerHides) tblViewItem.tool(t).setVisible(false);
        return;
    }
    // Where cards are shared with head office, the tools for adding, deleting, disabling and
    // enabling are hidden.
    if (QelMCardManage::SharesCardsWithHeadOffice()) {
        for (const char* t : {"iNew", "iDel", "iDisable", "iEnable"}) tblViewItem.tool(t).setVisible(false);
        return;
    }
    tblViewItem.tool("iExtandCard").setVisible(true);
    tblViewItem.tool("iNew").setVisible(true);
}

// Opens the editor as a modal window. Mode 1 makes a new card and works without a current row; the
// other modes need a card row and its record.
void frmMemberCard::openCardEditor(int mode) {
    ui::LedgerGrid& grid = shownGrid();
    int row = grid.currentRow();
    // Without a card row there is nothing to change or issue.
    if (mode != 1 && (row <= grid.fixedRows() || row > grid.rows())) return;
    // Made once and kept, so opening the editor again does not connect the handler a second time
    // and answer one change twice.
    if (!editRetCol_) {
        editRetCol_ = ZarVBF::ReturnCollection::create();
        editRetCol_->events().connect("Changed", [this](auto) { editRetColChanged(); });
    }
    auto editor = std::make_shared<frmMCEdit>();
    editor->setItemID(row > grid.fixedRows() && row <= grid.rows() ? grid.cellText(row, ColCard) : std::string());
    ui::Node* node = tv.selectedItem();
    const bool root = !node || vb::UCase(node->key()) == "ROOT";
    if (mode == 1) {
        // A new card takes over the type chosen in the tree; with the tree by status, the tag is
        // no type id.
        if (!root && optByType.value()) {
            editor->setCardTypeID(node->tag());
            std::string text = node->text();
            size_t dash = text.find('-');
            // buildTree wrote the node as id, dash and name, so "01 - Gold" gives Gold. A text
            // without a dash gives an empty name.
            editor->setCardTypeName(vb::Trim(dash == std::string::npos ? std::string() : text.substr(dash + 1)));
        }
    } else {
        // The record may not have been read for this row yet, so one more try is made before
        // giving up.
        if (!currentCard_) showCurrentCard();
        if (!currentCard_) return;
        editor->setInfo(currentCard_);
        if (!root) editor->setFilter(selectedNodeCondition());
    }
    editor->setEditMode(mode);
    // Everything the editor needs is handed over before show, since a modal show returns only
    // after the editor is closed.
    editor->setReturnInformation(editRetCol_);
    editor->show(ui::vbModal);
}

// Gives the selected cards as full records, or null when there are none or reading fails, so
// callers have one case to test and never get an empty vector.
std::shared_ptr<lumo::Vector> frmMemberCard::getSelectedCards(ui::LedgerGrid& grid) {
    try {
        if (grid.currentRow() <= 1 || !cardList_ || cardList_->recordCount() == 0) return nullptr;
        auto picked = lumo::Vector::create();
        std::vector<int> rows = grid.multiSelect() ? grid.selectedRows() : std::vector<int>{grid.currentRow()};
        // The card the window shows as current first: a caller that takes a
        // single card takes the first, which must be the one the clerk chose it on.
        if (auto current = std::find(rows.begin(), rows.end(), grid.currentRow()); current != rows.end())
            std::rotate(rows.begin(), current, current + 1);
        // With rows 2, 5 and 7 selected and 5 current, the order is now 5, 2, 7; the others keep
        // their sequence.
        for (int row : rows) {
            // A selection may include the title row or rows that are gone after a refill.
            if (row <= grid.fixedRows() || row > grid.rows()) continue;
            auto clone = cardList_->clone();
            clone->setFilter(automation::Variant("FCardId =" + sqltext::filterString(grid.cellText(row, ColCard))));
            if (!clone->eof()) picked->add(automation::Variant(QelMCardManage::RecordsetToDictionary(*clone)));
        }
        return picked->count() > 0 ? picked : nullptr;
    } catch (const automation::AutomationError&) {
        return nullptr;
    }
}

void frmMemberCard::refreshList() {
    if (Ldg.visible()) {
        // Without this buildTree would use the kept types again, and a type added meanwhile would
        // not appear.
        typeList_.reset();
        buildTree(optByType.value() ? 0 : 1);
        // Comes after the tree, whose selection is back on the root, so the fresh list shows the
        // cards of all nodes.
        loadCardList();
        Ldg.setCurrentRow(1);
        showCurrentCard();
    } else {
        searchCards();
    }
}

void frmMemberCard::gridDoubleClicked(ui::LedgerGrid& grid) {
    // The title row of either grid opens nothing.
    if (grid.currentRow() <= 1) return;
    // A picker takes the double click as its choice. In the list window it edits, from the main
    // grid only while the edit tool is enabled, so a card whose status forbids changes does not
    // open this way.
    if (viewMode_ >= 2) returnSelection();
    else if (&grid == &LdgF || tblViewItem.tool("iEdit").getEnabled()) toolClicked("iEdit");
    ui::DoEvents();
}

}  // namespace QelMCBaseData
