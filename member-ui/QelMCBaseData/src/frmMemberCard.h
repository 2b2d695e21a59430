#pragma once
// The member-card list window "会员卡", also the system's card picker. The
// browse view shows a tree (card types or statuses) beside the card grid
// Ldg and the detail tabs of the current card; the search view a search
// panel beside the result grid LdgF. The list is queried once per load;
// the tree, the queries, the search, the sort and the current card work on
// the loaded recordset. As a list (ViewMode below 2) it opens the card
// editor and runs the toolbar's commands; as a picker (2 and above) a
// double click or Enter hands the selected cards back in
// ReturnInformation and closes it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QelMCBaseData/BaseDetail.h"
#include "ZarVBF/ReturnCollection.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/ImageList.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/LedgerGrid.h"
#include "ui/OptionButton.h"
#include "ui/PictureBox.h"
#include "ui/SSTab.h"
#include "ui/SkinControl.h"
#include "ui/StatusBar.h"
#include "ui/TextBox.h"
#include "ui/Toolbar.h"
#include "ui/TreeView.h"

namespace ado {
class Recordset;
}

namespace QelMCBaseData {

class frmMemberCard : public ui::Form {
public:
    frmMemberCard();

    // 2 and above: the list is a picker, opened from another window to choose cards.
    void setViewMode(int16_t v) {
        viewMode_ = v;
        setOpenedAs(v >= 2 ? "pick" : "");
    }
    void setMultiSel(bool v) { multiSel_ = v; }
    void setSearchText(const std::string& v) { searchText_ = v; }
    void setSearchMode(int32_t v) { searchMode_ = v; }
    void setFilter(const std::string& v) { filter_ = v; }
    void setSubFunc(const std::string& v) { subFunc_ = v; }
    // The picker's answer, or nothing before a choice was tried.
    const std::shared_ptr<ZarVBF::ReturnCollection>& returnInformation() const { return returnInformation_; }

    const std::shared_ptr<ado::Recordset>& cardList() const { return cardList_; }
    const std::shared_ptr<lumo::Dictionary>& currentCard() const { return currentCard_; }
    double loadSeconds() const { return loadSeconds_; }

    ui::Toolbar& tblViewItem = add<ui::Toolbar>("tblViewItem");
    ui::PictureBox& picExplore = add<ui::PictureBox>("picExplore");
    ui::PictureBox& picExpTitle = add<ui::PictureBox>("picExpTitle");
    ui::OptionButton& optByType = add<ui::OptionButton>("optShowType", 0);
    ui::OptionButton& optByStatus = add<ui::OptionButton>("optShowType", 1);
    ui::TreeView& tv = add<ui::TreeView>("tv");
    ui::ImageList& lmglst = add<ui::ImageList>("lmglst");
    ui::PictureBox& picItemTitle = add<ui::PictureBox>("picItemTitle");
    ui::Label& lblQuery = add<ui::Label>("lblQuery");
    ui::TextBox& txtQuery = add<ui::TextBox>("txtQuery");
    ui::CheckBox& chkFuzzy = add<ui::CheckBox>("chkFuzzy");
    ui::CommandButton& cmdBirth = add<ui::CommandButton>("cmdBirth");
    ui::InputTool& bBirth = add<ui::InputTool>("bBirth");
    ui::InputTool& eBirth = add<ui::InputTool>("eBirth");
    ui::Label& lblResult = add<ui::Label>("lblResult");
    ui::Label& SSPTitleDetail = add<ui::Label>("SSPTitleDetail");
    ui::LedgerGrid& Ldg = add<ui::LedgerGrid>("Ldg");
    ui::SSTab& SSTabAttrRal = add<ui::SSTab>("SSTabAttrRal");
    ui::PictureBox& picMember = add<ui::PictureBox>("picContainer", 0);
    ui::PictureBox& picConsume = add<ui::PictureBox>("picContainer", 1);
    ui::PictureBox& picSearch = add<ui::PictureBox>("picSearch");
    ui::PictureBox& picSearchHead = add<ui::PictureBox>("picSearchHead");
    ui::Label& lblSearchResult = add<ui::Label>("lblSearchResult");
    ui::LedgerGrid& LdgF = add<ui::LedgerGrid>("LdgF");
    ui::Frame& FraSeachFilter = add<ui::Frame>("FraSeachFilter");
    ui::ComboBox& CboItemClass = add<ui::ComboBox>("CboItemClass");
    ui::TextBox& TxtItem = add<ui::TextBox>("TxtItem");
    ui::Label& lblName = add<ui::Label>("LBMes", 0);
    ui::Label& lblContains = add<ui::Label>("LBMes", 1);
    ui::CommandButton& cmdSearch = add<ui::CommandButton>("cmdSearch");
    ui::CommandButton& cmdClear = add<ui::CommandButton>("cmdClear");
    ui::StatusBar& SBar = add<ui::StatusBar>("SBar");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

    ui::InputTool& member(int i) { return *iptMember_[i]; }
    ui::InputTool& consume(int i) { return *iptConsume_[i]; }

private:
    // Columns of the card list: the card number, its face number and its member's name.
    static constexpr int ColCard = 2, ColFace = 3, ColName = 4;
    // The tools a picker hides: it chooses cards and changes, imports or exports none.
    static constexpr const char* PickerHides[] = {"iNew",    "iExtandCard", "iEdit",    "iDel",
                                                  "iImport", "iExport",     "iDisable", "iEnable"};
    // Window (list, tree, current card).
    void formLoad();
    void formActivate();
    void makeCardCurrent(ui::LedgerGrid& grid, const std::string& card);
    // Geometry: the designed places, and the resize routine.
    void designLayout();
    void arrangeControls();
    void initCardWindow();
    void buildTree(int mode);
    std::string selectedNodeCondition();
    void nodeClicked();
    automation::ObjectPtr getBaseDataList(int32_t baseNumber, const std::string& filter, bool package);
    void loadCardList();
    void fillGrid(ui::LedgerGrid& grid, const std::shared_ptr<ado::Recordset>& list);
    void showRecordCount();
    void showStatusText(const std::string& text);
    void sortList(ui::LedgerGrid& grid, int32_t column, bool ascending);
    ui::LedgerGrid& shownGrid();
    void showCurrentCard();
    void fillCardDetail();
    void setGridButtons();
    void setStatusButtons(int status);
    void setBranchButtons();
    void openCardEditor(int mode);
    std::shared_ptr<lumo::Vector> getSelectedCards(ui::LedgerGrid& grid);
    void refreshList();
    void gridDoubleClicked(ui::LedgerGrid& grid);
    void answerRowText(ui::LedgerGrid& grid, const std::shared_ptr<BaseDetail>& rows);
    BaseDetail& rowsOf(ui::LedgerGrid& grid) { return &grid == &Ldg ? *listRows_ : *searchRows_; }
    // Commands.
    void quickQuery();
    void birthdayQuery();
    void searchCards();
    void toolClicked(const std::string& tool);
    void showExplore();
    void showSearch();
    // The card rows a command acts on: those selected, the current one among them.
    std::vector<int> chosenRows(ui::LedgerGrid& grid);
    // The cards of the rows as a question names them, each with the text of
    // its `column` (its face number, its member), a long list by its first few.
    std::string namedCards(ui::LedgerGrid& grid, const std::vector<int>& rows, int column);
    void deleteCards();
    std::string deleteBatch(const std::vector<std::string>& cards, std::vector<std::string>& inUse);
    void exportCards();
    void disableCards();
    void enableCards();
    void printGrid(bool preview);
    void returnSelection();
    void editRetColChanged();

    std::vector<ui::InputTool*> iptMember_;
    std::vector<ui::InputTool*> iptConsume_;

    int16_t viewMode_ = 0;
    bool multiSel_ = false;
    bool activatedBefore_ = false;  // the list's current row is the clerk's after the first activation
    std::string savedCard_;         // the card the editor saved last, current when the window comes back
    std::string searchText_;
    int32_t searchMode_ = 0;
    std::string filter_;
    std::string subFunc_;
    std::shared_ptr<ZarVBF::ReturnCollection> returnInformation_;
    std::shared_ptr<ado::Recordset> cardList_;
    std::shared_ptr<ado::Recordset> searchList_;
    std::shared_ptr<lumo::Vector> typeList_;
    std::shared_ptr<lumo::Dictionary> currentCard_;
    std::shared_ptr<BaseDetail> listRows_, searchRows_;
    std::shared_ptr<ZarVBF::ReturnCollection> editRetCol_;
    double loadSeconds_ = 0;
    // Cards a batch delete could not delete: their rows stay red until the next load.
    std::set<std::string> refusedCards_;
};

}  // namespace QelMCBaseData
