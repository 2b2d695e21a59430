// The member-card list window's commands: the quick and birthday queries,
// the search view, the toolbar, the picker's answer and the reload after
// the card editor saved.
#include <chrono>
#include <string>
#include <vector>

#include "FormValues.h"
#include "MemberCardList.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "frmDelete.h"
#include "frmMemberCard.h"
#include "host/FailureCauses.h"
#include "sqltext/SqlText.h"
#include "ui/Dialogs.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

constexpr const char* CardRightsSource = "QelMCBaseDate.frmMemberCard";
constexpr int32_t ListObject = 70;
constexpr int32_t RightExport = 128, RightImport = 256;

// Each right is asked for on the same list object under one source name, so a new command here
// only has to choose its access value. The answer is a plain yes or no, and the caller must act on
// it, because nothing is stopped here.
bool allowed(int32_t access) { return CheckAccess(RightsGroup, ListObject, access, CardRightsSource); }

}  // namespace

// Narrows the loaded list in place: the condition joins the selected tree node with the typed text
// and replaces whatever filter was on cardList_. The count and the grid are read from the
// recordset afterwards, so both must follow setFilter. Before a list is loaded it does nothing.
void frmMemberCard::quickQuery() {
    std::string q = vb::Trim(txtQuery.text());
    // An apostrophe delimits text in a filter condition, so a name such as O'Neil is turned away
    // here, before a condition is built, and the grid keeps its rows.
    if (q.find('\'') != std::string::npos) {
        ZarVBF::XWF::global().alert("查询条件中不允许包含特殊字符'");
        return;
    }
    if (!cardList_) return;
    cardList_->setFilter(automation::Variant(quickQueryCondition(selectedNodeCondition(), q, chkFuzzy.checked())));
    showRecordCount();
    fillGrid(Ldg, cardList_);
}

// Works on the same recordset filter as quickQuery, so the two don't add up: the later one
// replaces the earlier, and only the tree node's condition is part of both.
void frmMemberCard::birthdayQuery() {
    if (!cardList_) return;
    cardList_->setFilter(automation::Variant(birthdayCondition(selectedNodeCondition(), bBirth.text(), eBirth.text())));
    showRecordCount();
    fillGrid(Ldg, cardList_);
}

// Runs the search on a copy of the loaded list and fills LdgF from it. It is also called by
// showSearch, deleteCards and editRetColChanged to bring the results up to date, so it reads its
// input from the controls instead of taking parameters.
void frmMemberCard::searchCards() {
    auto started = std::chrono::steady_clock::now();
    std::string s = vb::Trim(TxtItem.text());
    if (s.empty()) {
        ZarVBF::XWF::global().alert("请输入查询条件");
        if (TxtItem.visible() && TxtItem.enabled()) TxtItem.setFocus();
        return;
    }
    if (s.find('\'') != std::string::npos) {
        SBar.panel(1).setText("查询条件中不允许包含特殊字符'");
        return;
    }
    std::string condition;
    // The percent signs are put on after filterLikeLiteral has treated the typed text, so they
    // stay wildcards: typing 88 finds every value with 88 anywhere in it. Only the card number and
    // name choices use this pattern; with another choice the typed text itself is the condition.
    const std::string containing = sqltext::filterString("%" + sqltext::filterLikeLiteral(s) + "%");
    if (CboItemClass.listIndex() == 0) condition = " FCardId Like " + containing;
    else if (CboItemClass.listIndex() == 1) condition = " FVipName Like " + containing;
    else condition = s;
    // The caller's filter is added even though the list may have been loaded with it, because
    // editRetColChanged reloads cardList_ with an empty filter.
    if (!vb::Trim(filter_).empty()) condition += " and " + filter_;
    SBar.panel(1).setText("请稍候...");
    try {
        // The condition filters the loaded list; it never reaches the database.
        if (!cardList_) cardList_ = std::dynamic_pointer_cast<ado::Recordset>(getBaseDataList(50, filter_, false));
        if (!cardList_) automation::raise(automation::err::ObjectNotSet, "QelMCBaseData.frmMemberCard");
        // A clone carries its own filter and sort, so searching leaves the browse view's filter on
        // cardList_ as it is while both share the loaded records.
        searchList_ = cardList_->clone();
        searchList_->setFilter(automation::Variant(condition));
        searchList_->setSort("FCardId");
        fillGrid(LdgF, searchList_);
        lblSearchResult.setCaption("搜索结果--共计：" + std::to_string(searchList_->recordCount()) + "条记录");
    } catch (const automation::AutomationError&) {
        // The old result is dropped together with its rows, so a failed search can't leave cards
        // on screen that don't match the typed condition.
        searchList_.reset();
        LdgF.setRows(1);
        SBar.panel(1).setText("搜索条件不符合逻辑,搜索结束");
        return;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Formatting and reading back rounds to one decimal: 1.26 seconds becomes "1.3" and then 1.3.
    // Failed searches return earlier and leave the previous time standing.
    loadSeconds_ = vb::Val(vb::Format(automation::Variant(seconds), "##0.0"));
    showStatusText("无满足条件的数据，建议重新设置条件。");
}

// Maps a tool's name to its command and asks for the right before any command that changes or
// exports cards. Switching views, refreshing, printing and leaving ask for none here, and an
// unknown name falls through without effect.
void frmMemberCard::toolClicked(const std::string& tool) {
    // A hidden tool does nothing, whatever road asked for it.
    for (const char* hidden : PickerHides)
        if (tool == hidden && !tblViewItem.tool(tool).getVisible()) return;
    if (tool == "iExplore") showExplore();
    else if (tool == "iSearch") showSearch();
    else if (tool == "iNew") {
        if (allowed(RightNew)) openCardEditor(1);
    } else if (tool == "iExtandCard") {
        if (allowed(RightEdit)) openCardEditor(4);
    } else if (tool == "iEdit") {
        if (allowed(RightEdit)) openCardEditor(2);
    } else if (tool == "iDel") {
        if (allowed(RightDelete)) deleteCards();
    } else if (tool == "iRefresh") refreshList();
    else if (tool == "iImport") allowed(RightImport);
    else if (tool == "iExport") {
        if (allowed(RightExport)) exportCards();
    } else if (tool == "iDisable" || tool == "iEnable") {
        // Disabling and restoring change the cards: the right to change them,
        // as for an edit, not only the list's right to read them.
        if (!allowed(RightEdit)) return;
        if (tool == "iDisable") disableCards();
        else enableCards();
    } else if (tool == "iPrint" || tool == "iPreview") printGrid(tool == "iPreview");
    else if (tool == "iExit") unload();
}

// Reloads before it swaps the views. The two grids must never be visible together: deleteCards and
// editRetColChanged take LdgF.visible() as the sign that the search view is open.
void frmMemberCard::showExplore() {
    loadCardList();
    tblViewItem.tool("iSearch").setChecked(false);
    tblViewItem.tool("iExplore").setChecked(true);
    Ldg.setVisible(true);
    picExplore.setVisible(true);
    LdgF.setVisible(false);
    picSearch.setVisible(false);
}

void frmMemberCard::showSearch() {
    tblViewItem.tool("iExplore").setChecked(false);
    tblViewItem.tool("iSearch").setChecked(true);
    Ldg.setVisible(false);
    picExplore.setVisible(false);
    LdgF.setVisible(true);
    picSearch.setVisible(true);
    // Text left from an earlier search is run again, so the results match the list as it is now.
    // With an empty box the grid is just cut to one row, which avoids the alert searchCards gives
    // for missing input.
    if (!TxtItem.text().empty()) searchCards();
    else LdgF.setRows(1);
    setGridButtons();
}

std::vector<int> frmMemberCard::chosenRows(ui::LedgerGrid& grid) {
    // The grid keeps its current row among the selected ones: the card the
    // status bar and the pane show is one the command acts on.
    std::vector<int> rows;
    // Rows count from 1 and the headings come first: with one fixed row and ten rows in all, only
    // 2 to 10 can pass. A row without a card number is left out, since the commands identify cards
    // by that number.
    for (int row : grid.selectedRows())
        if (row > grid.fixedRows() && row <= grid.rows() && !grid.cellText(row, ColCard).empty()) rows.push_back(row);
    return rows;
}

std::string frmMemberCard::namedCards(ui::LedgerGrid& grid, const std::vector<int>& rows, int column) {
    // A long selection names its first few cards.
    constexpr size_t Named = 5;
    std::string named;
    // Seven rows give five entries joined by "、" and then "等"; five rows give all five without it.
    // A card whose other column is blank appears as its number alone, with no dash.
    for (size_t i = 0; i < rows.size() && i < Named; ++i) {
        const std::string other = vb::Trim(grid.cellText(rows[i], column));
        named += (i ? "、" : "") + grid.cellText(rows[i], ColCard) + (other.empty() ? "" : "-" + other);
    }
    if (rows.size() > Named) named += "等";
    return named;
}

void frmMemberCard::deleteCards() {
    auto& xwf = ZarVBF::XWF::global();
    std::vector<std::string> failed;
    try {
        ui::LedgerGrid& grid = shownGrid();
        const std::vector<int> rows = chosenRows(grid);
        if (rows.empty()) return;
        std::vector<std::string> cards;
        // Card numbers are copied out now because the reload below rebuilds the grid, after which
        // the row numbers may point at other cards.
        for (int row : rows) cards.push_back(grid.cellText(row, ColCard));
        const std::string question = cards.size() == 1
                                         ? "是否删除\"" + cards[0] + "-" + grid.cellText(rows[0], ColFace) + "\"?"
                                         : "是否批量删除选定的" + std::to_string(cards.size()) + "张会员卡【" +
                                               namedCards(grid, rows, ColName) + "】?";
        // No: nothing changed, and the list stays as it is sorted, on its row.
        if (!xwf.confirm(question, false)) return;
        xwf.alert(deleteBatch(cards, failed));
        // The reload has to come before the search, since searchCards clones cardList_ and would
        // otherwise list the deleted cards again.
        loadCardList();
        if (LdgF.visible()) searchCards();
        nodeClicked();
        ui::LedgerGrid& shown = shownGrid();
        // Added only after the reload, because these marks are meant to last until the next load.
        refusedCards_.insert(failed.begin(), failed.end());
        for (const auto& card : failed) {
            // Starts below the heading in row 1 and colours the first match. A refused card that
            // the current node or search doesn't show is simply not found.
            for (int row = 2; row <= shown.rows(); ++row) {
                if (shown.cellText(row, ColCard) != card) continue;
                shown.setRowForeColor(row, Red);
                break;
            }
        }
    } catch (...) {
        xwf.handleError(automation::TrapError());
    }
}

// Deletes the cards one by one and says how it went, in one message: how
// many were deleted and each card not deleted by its cause: in use (marked
// red, the cards in `inUse`), deleted by another clerk meanwhile, or a
// failure; a failure that stands for every write (a shop that cannot be
// written) ends the batch there.
std::string frmMemberCard::deleteBatch(const std::vector<std::string>& cards, std::vector<std::string>& inUse) {
    auto tier = memberCardTier();
    std::vector<std::string> gone;
    std::string failures;
    size_t deleted = 0, tried = 0;
    for (const auto& card : cards) {
        ++tried;
        if (tier->call("Delete", card, true).toBool()) {
            ++deleted;
            continue;
        }
        // The cause is copied before the shared error state is cleared, and cleared so that the
        // next card can't be judged by this one's error.
        const automation::ErrorState cause = automation::Err().state();
        automation::Err().clear();
        // The code is larger than a signed 32-bit integer holds, so it is cast to the negative
        // number that the error state carries.
        if (cause.number == static_cast<int32_t>(0x80044048u)) inUse.push_back(card);
        else if (cause.number == automation::err::InvalidCall) gone.push_back(card);
        else {
            failures += "会员卡【" + card + "】没有删除：" + host::toldFailure(cause) + "\n";
            // The card that ends the batch already counts as tried; the ones after it are reported
            // as not attempted.
            if (host::stopsEveryWrite(host::failureFactsOf(cause))) break;
        }
    }
    if (cards.size() == 1) {
        const std::string& card = cards.front();
        if (deleted == 1) return "会员卡【" + card + "】已删除。";
        if (!inUse.empty()) return "会员卡【" + card + "】已有业务发生或已被使用，不能删除。";
        if (!gone.empty()) return "会员卡【" + card + "】已被其他用户删除。";
        // Each failure text ends in a line break, which is cut off for a single message.
        return failures.empty() ? "会员卡【" + card + "】没有删除。" : failures.substr(0, failures.size() - 1);
    }
    std::string told = "批量删除：已删除 " + std::to_string(deleted) + " 张会员卡";
    if (deleted == cards.size()) return told + "。";
    // This count includes cards never attempted. If three of ten are deleted and the fourth stops
    // the batch, it says 7 not deleted, and the last line says 6 were not tried again.
    told += "，" + std::to_string(cards.size() - deleted) + " 张没有删除。\n";
    if (!inUse.empty()) told += "红色标注的会员卡是已有业务发生或已被使用，不能删除。\n";
    for (const auto& card : gone) told += "会员卡【" + card + "】已被其他用户删除。\n";
    told += failures;
    if (tried < cards.size()) told += "其余 " + std::to_string(cards.size() - tried) + " 张没有再试。\n";
    // The summary line above ends in a line break, as does every line that may follow it, so
    // exactly that one character is removed.
    told.pop_back();
    return told;
}

void frmMemberCard::disableCards() {
    ui::LedgerGrid& grid = shownGrid();
    const std::vector<int> rows = chosenRows(grid);
    if (rows.empty()) return;
    std::vector<std::string> cards;
    for (int row : rows) cards.push_back(grid.cellText(row, ColCard));
    // The question names the cards it disables, each with its member.
    const std::string named = namedCards(grid, rows, ColName);
    const std::string question =
        cards.size() == 1 ? "您是否确定禁用会员卡【" + named + "】?"
                          : "您是否确定禁用选择的" + std::to_string(cards.size()) + "张会员卡【" + named + "】?";
    if (!ZarVBF::XWF::global().confirm(question, false)) return;
    std::string list;
    // Unlike deletion, the whole selection goes to the tier in one call, as a comma-separated list
    // with each number passed through SqlString.
    for (const auto& card : cards) list += (list.empty() ? "" : ",") + sqltext::SqlString(card);
    try {
        auto tier = memberCardTier();
        if (tier->call("SetItemDeleted", list, 1).toBool())
            ZarVBF::XWF::global().alert(disabledFlagOutcome(*tier, cards, true));
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
    }
    // Reloads after a handled error too, so the grid shows what is really stored.
    loadCardList();
}

// Takes nothing from the grid's selection; the dialog does the choosing. It is shown modally and
// shares the answer object, so returnOK can be read as soon as show returns.
void frmMemberCard::enableCards() {
    auto answer = ZarVBF::ReturnCollection::create();
    auto dialog = std::make_shared<frmDelete>();
    dialog->setRetCol(answer);
    dialog->setCaption(caption() + " - 反禁用");
    dialog->show(ui::vbModal);
    if (answer->returnOK()) loadCardList();
}

void frmMemberCard::printGrid(bool preview) {
    ui::LedgerGrid& grid = shownGrid();
    if (grid.rows() <= grid.fixedRows()) return;
    grid.setPrintSetting("TitleLine1", automation::Variant("会员卡档案"));
    grid.print(preview);
}

// Exports every data row of the shown grid, not just the selected ones. The export component pulls
// the cells itself: it is told the size and the headings first, then raises LoadData for a row's
// values.
void frmMemberCard::exportCards() {
    ui::LedgerGrid& grid = shownGrid();
    if (grid.rows() - grid.fixedRows() == 0) {
        ui::MsgBox("没有需要引出的数据!", ui::vbInformation, "信息提示");
        return;
    }
    automation::ObjectPtr manager = automation::CreateObject("ZarExpImp80.ExpImpMan");
    // The columns the grid shows, in their order: counting them and then
    // taking that many from the left would put hidden columns in the file
    // and leave shown ones out.
    std::vector<int> shown;
    for (int c = 1; c <= grid.cols(); ++c)
        if (!grid.colSwitch(c, 16)) shown.push_back(c);
    const auto exported = static_cast<int32_t>(shown.size());
    // The handler holds references to this method's locals, so it must be connected before Export
    // and disconnected before the method ends.
    int cookie = manager->events().connect("LoadData", [&grid, &shown](std::span<automation::Variant> args) {
        int32_t row = args[0].toLong();
        automation::Object& rowData = automation::objectOf(args[1]);
        // File columns are packed without gaps: if column 2 of four is hidden, shown holds 1, 3, 4
        // and file column 2 takes grid column 3. Event row 3 under one fixed row reads grid row 4.
        for (size_t i = 0; i < shown.size(); ++i) {
            automation::Variant put[] = {automation::Variant(static_cast<int16_t>(i + 1)),
                                         automation::Variant(grid.cellText(grid.fixedRows() + row, shown[i]))};
            rowData.invokeByName("Item", automation::CallType::Let, put);
        }
    });
    manager->let("Cols", exported);
    manager->let("Rows", grid.rows() - grid.fixedRows());
    for (int32_t c = 1; c <= exported; ++c) {
        const int column = shown[static_cast<size_t>(c - 1)];
        // Headings come from the last fixed row, the one directly above the data.
        automation::Variant caption[] = {automation::Variant(c),
                                         automation::Variant(grid.cellText(grid.fixedRows(), column))};
        manager->invokeByName("ColCaption", automation::CallType::Let, caption);
        automation::Variant kind[] = {automation::Variant(c), automation::Variant(grid.colAlign(column) == 1 ? 7 : 10)};
        manager->invokeByName("ColType", automation::CallType::Let, kind);
        automation::Variant width[] = {automation::Variant(c), automation::Variant(255)};
        manager->invokeByName("ColWidth", automation::CallType::Let, width);
    }
    ui::Node* node = tv.selectedItem();
    automation::Variant first(0), second(0);
    try {
        // The node's full path names the file: "会员卡\2-正常" tells which cards it holds.
        manager->call("Export", node ? node->fullPath() : std::string("会员卡"), automation::byRef(first),
                      automation::byRef(second));
    } catch (...) {
        // Disconnects on failure as well, then passes the error on; a handler left connected would
        // refer to locals that no longer exist.
        manager->events().disconnect(cookie);
        throw;
    }
    manager->events().disconnect(cookie);
}

// The answer is complete before unload, so the opener finds it once the window closes. With no
// cards to hand back the window stays open, and the object is reset so that no earlier choice
// remains in it.
void frmMemberCard::returnSelection() {
    if (!returnInformation_) returnInformation_ = ZarVBF::ReturnCollection::create();
    auto cards = getSelectedCards(shownGrid());
    if (cards) {
        returnInformation_->setReturnOK(true);
        returnInformation_->setReturnObject(cards);
        unload();
    } else {
        returnInformation_->setReturnOK(false);
        returnInformation_->setReturnObject(nullptr);
    }
}

// The editor saved a card: both lists show it as stored, and it is their
// current row, again when the window comes back (formActivate).
void frmMemberCard::editRetColChanged() {
    cardList_ = std::dynamic_pointer_cast<ado::Recordset>(getBaseDataList(50, "", false));
    nodeClicked();
    savedCard_ = editRetCol_ ? vb::Trim(editRetCol_->returnValue().textOrEmpty()) : std::string();
    // Blank search text is skipped, since searchCards would answer a save in the editor with an
    // alert asking for input.
    if (LdgF.visible() && !vb::Trim(TxtItem.text()).empty()) searchCards();
    // Looked up by card number after both grids are refilled, because a card's row can change with
    // the refill.
    makeCardCurrent(Ldg, savedCard_);
    makeCardCurrent(LdgF, savedCard_);
    showCurrentCard();
}

// An empty number, or a card the grid doesn't show, leaves the current row where it was.
void frmMemberCard::makeCardCurrent(ui::LedgerGrid& grid, const std::string& card) {
    if (card.empty()) return;
    for (int row = grid.fixedRows() + 1; row <= grid.rows(); ++row) {
        if (grid.cellText(row, ColCard) != card) continue;
        grid.setCurrentRow(row);
        return;
    }
}

}  // namespace QelMCBaseData
