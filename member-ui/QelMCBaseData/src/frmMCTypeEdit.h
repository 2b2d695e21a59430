#pragma once
// The card-type editor: number, name, use limit, price, discount way with
// its rule grid (page 0), points with bonus days and the point rule grid
// (page 1), stored value with the points-into-stored-value ladder (page 2).
// It collects everything into one card-type record and saves it through the
// middle tier in one unit of work; each save is reported to the opener's
// ReturnCollection (ReturnOK, Modified, ReturnValue = the number, Changed).
#include <memory>
#include <string>
#include <vector>

#include "ZarVBF/ReturnCollection.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DataNavigator.h"
#include "ui/DateTimePicker.h"
#include "ui/Float3D.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/ImageList.h"
#include "ui/InputTool.h"
#include "ui/IntText3D.h"
#include "ui/Label.h"
#include "ui/OptionButton.h"
#include "ui/PictureBox.h"
#include "ui/SSTab.h"
#include "ui/SkinControl.h"
#include "ui/SpreadGrid.h"

namespace QelMCBaseData {

class frmMCTypeEdit : public ui::Form {
public:
    frmMCTypeEdit();

    // What the opener sets before showing the window.
    int32_t editMode() const { return editMode_; }
    void setEditMode(int32_t mode) {
        editMode_ = mode;
        setOpenedAs(mode == 1 ? "new" : "modify");
    }
    const std::string& itemId() const { return itemId_; }
    void setItemId(const std::string& id) { itemId_ = id; }
    void setInfo(std::shared_ptr<lumo::Dictionary> record) { record_ = std::move(record); }
    void setFilter(const std::string& filter) { filter_ = filter; }
    void setReturnInformation(std::shared_ptr<ZarVBF::ReturnCollection> rc) { returnInformation_ = std::move(rc); }

    bool dirty() const { return dirty_; }
    bool pointRulesChanged() const { return pointRulesChanged_; }
    bool storedValueRulesChanged() const { return storedValueRulesChanged_; }
    int32_t saleWay() const { return saleWay_; }
    int32_t pointWay() const { return pointWay_; }
    int maxCategoryLevel() const { return maxCategoryLevel_; }
    const std::shared_ptr<lumo::Dictionary>& record() const { return record_; }

    // Row checks (True when the rows pass; otherwise the message was shown).
    bool checkSpendLadderRows(bool all, int32_t row);
    bool checkPointsLadderRows(bool all, int32_t row);
    bool checkPointGridRows(bool all, int32_t row);
    bool checkStoreGridRows(bool all, int32_t row);
    bool validateInput();
    bool saveRecord();
    // The settings as the save sends them.
    std::shared_ptr<lumo::Dictionary> settingsOfWindow();
    std::string makeSnapshot();

    ui::SSTab& SSTabMCInfo = add<ui::SSTab>("SSTabMCInfo");
    ui::Frame& fraPage0 = add<ui::Frame>("fraPage", 0);
    ui::Frame& fraPage1 = add<ui::Frame>("fraPage", 1);
    ui::Frame& fraPage2 = add<ui::Frame>("fraPage", 2);
    // Page 0.
    ui::InputTool& iptNumber = add<ui::InputTool>("iptNumber");
    ui::InputTool& iptName = add<ui::InputTool>("iptName");
    ui::InputTool& iptUseLimit = add<ui::InputTool>("iptUseLimit");
    ui::ComboBox& cmbSuitPrice = add<ui::ComboBox>("cmbSuitPrice");
    ui::OptionButton& optDiscType0 = add<ui::OptionButton>("optDiscType", 0);
    ui::OptionButton& optDiscType1 = add<ui::OptionButton>("optDiscType", 1);
    ui::OptionButton& optDiscType2 = add<ui::OptionButton>("optDiscType", 2);
    ui::SpreadGrid& fpDisc = add<ui::SpreadGrid>("fpDisc");
    ui::CommandButton& cmdAdd0 = add<ui::CommandButton>("cmdAdd", 0);
    ui::CommandButton& cmdDel0 = add<ui::CommandButton>("cmdDel", 0);
    ui::Float3D& fltFixRate = add<ui::Float3D>("fltFixRate");
    ui::CommandButton& cmdConfig = add<ui::CommandButton>("cmdConfig");
    ui::ImageList& ImageList1 = add<ui::ImageList>("ImageList1");
    // Page 1.
    ui::CheckBox& chkPoint = add<ui::CheckBox>("chkPoint");
    ui::ComboBox& cmbPointType = add<ui::ComboBox>("cmbPointType");
    ui::OptionButton& optPointType0 = add<ui::OptionButton>("optPointType", 0);
    ui::OptionButton& optPointType1 = add<ui::OptionButton>("optPointType", 1);
    ui::OptionButton& optPointType2 = add<ui::OptionButton>("optPointType", 2);
    ui::IntText3D& intCountAmt = add<ui::IntText3D>("intCountAmt");
    ui::IntText3D& IntPoint = add<ui::IntText3D>("IntPoint");
    ui::IntText3D& intCommAmt = add<ui::IntText3D>("intCommAmt");
    ui::SpreadGrid& fpPoint = add<ui::SpreadGrid>("fpPoint");
    ui::CommandButton& cmdAdd1 = add<ui::CommandButton>("cmdAdd", 1);
    ui::CommandButton& cmdDel1 = add<ui::CommandButton>("cmdDel", 1);
    ui::CheckBox& chkAccumPointPerBill = add<ui::CheckBox>("chkAccumPointPerBill");
    ui::CheckBox& chkBuySPGoodsRecPoint = add<ui::CheckBox>("chkBuySPGoodsRecPoint");
    ui::CheckBox& chkMemDiscountRecPoint = add<ui::CheckBox>("chkMemDiscountRecPoint");
    ui::CheckBox& chkMemSpecialRecPoint = add<ui::CheckBox>("chkMemSpecialRecPoint");
    ui::CheckBox& chkMonthlyIncPoint = add<ui::CheckBox>("chkMonthlyIncPoint");
    ui::IntText3D& IntMonthlyIncDay = add<ui::IntText3D>("IntMonthlyIncDay");
    ui::IntText3D& intMonthlyIncTimes = add<ui::IntText3D>("intMonthlyIncTimes");
    ui::CheckBox& chkWeeklyIncPoint = add<ui::CheckBox>("chkWeeklyIncPoint");
    ui::ComboBox& cmbWeekDay = add<ui::ComboBox>("cmbWeekDay");
    ui::IntText3D& IntWeeklyIncTimes = add<ui::IntText3D>("IntWeeklyIncTimes");
    ui::CheckBox& chkBirthdayIncPoint = add<ui::CheckBox>("chkBirthdayIncPoint");
    ui::IntText3D& IntBirthdayIncTimes = add<ui::IntText3D>("IntBirthdayIncTimes");
    ui::CheckBox& ChkRangeIncPoint = add<ui::CheckBox>("ChkRangeIncPoint");
    ui::DateTimePicker& DtpRangeStartDate = add<ui::DateTimePicker>("DtpRangeStartDate");
    ui::DateTimePicker& DtpRangeEndDate = add<ui::DateTimePicker>("DtpRangeEndDate");
    // The units beside the monthly bonus day's boxes and between the range's dates.
    ui::Label& lblMonthlyDay = add<ui::Label>("lblMonthlyDay");
    ui::Label& lblMonthlyTimes = add<ui::Label>("lblMonthlyTimes");
    ui::Label& lblRangeTo = add<ui::Label>("lblRangeTo");
    ui::IntText3D& IntRangeIncTimes = add<ui::IntText3D>("IntRangeIncTimes");
    // Page 2.
    ui::CheckBox& chkStore = add<ui::CheckBox>("chkStore");
    ui::CheckBox& chkPointToStore = add<ui::CheckBox>("chkPointToStore");
    ui::PictureBox& picStore = add<ui::PictureBox>("picStore");
    ui::OptionButton& optTranceType0 = add<ui::OptionButton>("optTranceType", 0);
    ui::OptionButton& optTranceType1 = add<ui::OptionButton>("optTranceType", 1);
    ui::SpreadGrid& fpStore = add<ui::SpreadGrid>("fpStore");
    ui::CommandButton& cmdAdd2 = add<ui::CommandButton>("cmdAdd", 2);
    ui::CommandButton& cmdDel2 = add<ui::CommandButton>("cmdDel", 2);
    // Below the pages.
    ui::DataNavigator& adoMCType = add<ui::DataNavigator>("adoMCType");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CheckBox& chkContinue = add<ui::CheckBox>("chkContinue");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

    ui::OptionButton& optDiscType(int i) { return i == 0 ? optDiscType0 : i == 1 ? optDiscType1 : optDiscType2; }
    ui::OptionButton& optPointType(int i) { return i == 0 ? optPointType0 : i == 1 ? optPointType1 : optPointType2; }
    ui::OptionButton& optTranceType(int i) { return i == 0 ? optTranceType0 : optTranceType1; }
    ui::CommandButton& cmdAdd(int i) { return i == 0 ? cmdAdd0 : i == 1 ? cmdAdd1 : cmdAdd2; }
    ui::CommandButton& cmdDel(int i) { return i == 0 ? cmdDel0 : i == 1 ? cmdDel1 : cmdDel2; }
    ui::SpreadGrid& ruleGrid(int i) { return i == 0 ? fpDisc : i == 1 ? fpPoint : fpStore; }
    ui::Label& lblCpt(int i) { return *lblCpt_.at(i); }

private:
    // Geometry: the pages laid out, the discount grid as wide as its way gives.
    void layOut();
    void fitDiscountGrid();
    // Frame (opening, loading, navigator, saving, buttons, keys).
    void formLoad();
    void initControls();
    void loadRecord();
    void clearGeneralPage(bool chooseFirstWay);
    void enableDiscountRows(bool on);
    void navigatorWillMove(int& status);
    void navigatorMoved();
    void bindNavigator();
    // The type typed saved (checked first), reported to the opener; false when refused, told.
    bool saveTypedType();
    void okClicked();
    void saveClicked();
    // After a save of a new type: the editor empty for the next one, or on the type saved.
    void startNextType();
    void editSavedType();
    void reportSave();
    void formKeyDown(int& keyCode, int shift);
    void focusOn(ui::Control& control);
    void showPage(int page);
    void failCheck(const std::string& message, int page, ui::Control& focus);
    // Points and stored value settings.
    void enablePointSettings(bool on);
    void enableStoredValueSettings(bool on);
    void clearPointSettings();
    void clearStoredValueSettings();
    void loadPointSettings();
    bool checkPointSettings();
    bool checkStoredValueSettings();
    void wireSettingHandlers();
    // Discount grid.
    void discountWayClicked(int index);
    void setupDiscountGrid(int way);
    std::shared_ptr<lumo::Vector> loadCategoryRows();
    void showCategoryTree(const std::shared_ptr<lumo::Vector>& rows);
    void toggleCategoryNode(int col, int row);
    void discountCellChanged(int col, int row);
    void propagateCategoryDiscount(int first, const std::string& parent, double rate);
    int discountCol(int fromRight) const { return fpDisc.maxCols() - fromRight; }
    // Point and stored-value grids.
    void setupPointGrid();
    void pointWayClicked(int index);
    void pointCellClicked(int col, int row);
    void pointCellLeft(int col, int row);
    void setupStoreGrid(int way);
    void storeWayClicked(int index);
    void refreshConversionControls();
    // Rule-row buttons.
    void addRowClicked(int index);
    void deleteRowClicked(int index);
    void configClicked();
    void appendRow(ui::SpreadGrid& grid, int col);
    // Change tracking and closing.
    void refreshEditorState();
    bool hasCodeAndName();
    bool sharedCardBranch();
    void pageChanged();
    void numberLeft();
    void loadMaxCategoryLevel();
    void reloadRecord();
    void markPointRules() {
        if (!loading_) pointRulesChanged_ = true;
    }

    std::vector<ui::Label*> lblCpt_;
    int32_t editMode_ = 0;
    std::string itemId_;
    std::shared_ptr<lumo::Dictionary> record_;
    // The type as the window read it (or as its last save left it): a save
    // over what another clerk changed since is refused (host/RecordAsRead.h).
    std::shared_ptr<lumo::Dictionary> asRead_;
    std::string filter_;
    std::shared_ptr<ZarVBF::ReturnCollection> returnInformation_;
    std::string currentTypeId_;
    std::string loadedNumber_;
    std::string loadedName_;
    int32_t loadedUseLimit_ = 0;
    int32_t saleWay_ = 0;
    int32_t pointWay_ = 0;
    int32_t pointTranValWay_ = 0;
    bool pointRulesChanged_ = false;
    bool storedValueRulesChanged_ = false;
    bool loading_ = false;
    bool dirty_ = false;
    std::string snapshot_;
    bool skipNextLoad_ = false;
    // Discount grid state.
    int previousSaleWay_ = 0;
    bool revertingSaleWay_ = false;
    bool discountRowsEdited_ = false;
    std::shared_ptr<lumo::Vector> categoryRows_;
    int maxCategoryLevel_ = 0;
    bool closing_ = false;
    bool sharingUnknownTold_ = false;  // the clerk was told that sharing cards could not be read
    std::shared_ptr<automation::Object> navigatorList_;
};

}  // namespace QelMCBaseData
