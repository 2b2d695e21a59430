#pragma once
// The card-type list window: a tree of the card types beside a ledger grid
// with one row per type, and below it the three rule tabs of the selected
// type (discount, points, stored value). New, edit and delete go to the
// editor and the middle tier; as a picker (view mode 2 or more) a double
// click hands the chosen type back.
#include <memory>
#include <string>

#include "QelMCBaseData/BaseDetail.h"
#include "ZarVBF/ReturnCollection.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/ImageList.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/LedgerGrid.h"
#include "ui/Line.h"
#include "ui/PictureBox.h"
#include "ui/SSTab.h"
#include "ui/SkinControl.h"
#include "ui/StatusBar.h"
#include "ui/Toolbar.h"
#include "ui/TreeView.h"

namespace QelMCBaseData {

class frmMCType : public ui::Form {
public:
    frmMCType();

    // Every card type (GetList of the middle tier), or nothing after an
    // error, which is shown.
    std::shared_ptr<lumo::Vector> getMCTypeList();
    // The picked type (a ReturnCollection whose ReturnObject is a vector of
    // one record), or nothing when none was picked.
    automation::ObjectPtr returnInformation() const { return pickResult_; }
    // 2 and above: the list is a picker, which chooses a type and changes none.
    void setViewMode(int16_t mode) {
        viewMode_ = mode;
        setOpenedAs(mode >= 2 ? "pick" : "");
    }
    void editRetColChanged();

    const std::shared_ptr<lumo::Dictionary>& currentType() const { return currentType_; }
    const std::shared_ptr<lumo::Vector>& typeList() const { return typeList_; }

    ui::Frame& fraExplore = add<ui::Frame>("fraExplore");
    ui::TreeView& tv = add<ui::TreeView>("tv");
    ui::ImageList& lmglstTree = add<ui::ImageList>("lmglstTree");
    ui::PictureBox& picItemTitle = add<ui::PictureBox>("picItemTitle");
    ui::Label& lblItemTitle = add<ui::Label>("lblItemTitle");
    ui::LedgerGrid& Ldg = add<ui::LedgerGrid>("Ldg");
    ui::SSTab& SSTabAttrRal = add<ui::SSTab>("SSTabAttrRal");
    ui::Frame& fra0 = add<ui::Frame>("fraContainer", 0);
    ui::Frame& fra1 = add<ui::Frame>("fraContainer", 1);
    ui::Frame& fra2 = add<ui::Frame>("fraContainer", 2);
    ui::Label& lblCard = add<ui::Label>("lblCard");
    ui::Toolbar& tblViewItem = add<ui::Toolbar>("tblViewItem");
    ui::StatusBar& SBar = add<ui::StatusBar>("SBar");
    ui::ImageList& lmglstChkbox = add<ui::ImageList>("lmglstChkbox");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");
    // The rule view.
    ui::LedgerGrid& ldgDiscount = add<ui::LedgerGrid>("ldgDiscount");
    ui::LedgerGrid& ldgPoint = add<ui::LedgerGrid>("ldgPoint");
    ui::LedgerGrid& ldgStore = add<ui::LedgerGrid>("ldgStore");
    ui::Line& linSplit = add<ui::Line>("linSplit");

    ui::InputTool& attr(int i) { return *iptAttr_[i]; }
    ui::Label& caption(int i) { return *lblCpt_[i]; }
    ui::Label& pointSet(int i) { return *lblPointSet_[i]; }
    ui::PictureBox& check(int i) { return *ImgCheck_[i]; }
    ui::Frame& container(int i) { return i == 0 ? fra0 : i == 1 ? fra1 : fra2; }

    // The rule view of the selected type, and the field lists of its grids.
    void showTypeRules();
    static std::vector<TypeFieldSpec> listFields();
    static std::vector<TypeFieldSpec> categoryDiscountFields();
    static std::vector<TypeFieldSpec> pointDiscountFields();
    static std::vector<TypeFieldSpec> spendDiscountFields();
    static std::vector<TypeFieldSpec> pointRuleFields();
    static std::vector<TypeFieldSpec> storeFields();

private:
    void formLoad();
    // Geometry: the designed places, and the resize routine.
    void designLayout();
    void formResize();
    void arrangeControls();
    void initGrids();
    std::shared_ptr<lumo::Dictionary> getMCTypeDetail(const std::string& code);
    void fillTypeTree();
    void showTypeList(const std::string& code);
    void showListTitle();
    void nodeClicked(ui::Node& node);
    void rowSelected();
    void showStatus(const std::string& text);
    void enableRowTools();
    void hideEditToolsAtBranch();
    void toolClicked(const std::string& tool);
    void openTypeEditor(int mode);
    void deleteSelectedType();
    void rowDoubleClicked();
    void returnSelection();
    void tabClicked(int previousTab);
    void printList(bool preview);
    std::string cellOfCurrentRow(int col);
    void answerRowText(ui::LedgerGrid& grid, BaseDetail& rows);
    // Rule view steps.
    void showDiscountRules();
    void showPointRules();
    void showStoredValueRules();

    std::vector<ui::InputTool*> iptAttr_;
    std::vector<ui::Label*> lblCpt_;
    std::vector<ui::Label*> lblPointSet_;
    std::vector<ui::PictureBox*> ImgCheck_;

    std::shared_ptr<lumo::Vector> typeList_;
    std::shared_ptr<lumo::Dictionary> currentType_;
    std::shared_ptr<BaseDetail> listRows_, discountRows_, pointRows_, storeRows_;
    std::shared_ptr<ZarVBF::ReturnCollection> editRetCol_;
    std::shared_ptr<ZarVBF::ReturnCollection> pickResult_;
    int16_t viewMode_ = 0;
    double loadSeconds_ = 0;
};

}  // namespace QelMCBaseData
