#pragma once
// The stored-value window ("储值管理"): the service desk tops up the stored
// value of many member cards at once (page 1, "会员卡充值") and turns card
// points into stored value by the card type's ladder (page 2, "积分转储值").
// Page 0, the single-card top-up, is switched off when the window loads and
// is reached only by Ctrl+Tab from the last page.
//
// Each save is one batch through the member-card middle tier. The batch
// reads every card's balance itself, inside its own write transaction, and
// writes the new scrambled balance and the journal from that same reading,
// so two desks topping up one card at once both count. At a branch sharing
// cards the batch is replayed on head office, which applies the same amounts
// to its own copies.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "automation/Variant.h"
#include "ui/CommandButton.h"
#include "ui/ControlArray.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/SSTab.h"
#include "ui/SkinControl.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo

namespace QelCardManage {

class frmStoreCardManage : public ui::Form {
public:
    frmStoreCardManage();

    enum Page { SingleCardPage = 0, TopUpPage = 1, ConversionPage = 2 };

    // The page selected whenever the window is activated (when it is available).
    int16_t Stabindex() const { return m_iStabindex; }
    void setStabindex(int16_t page) { m_iStabindex = page; }
    // False as soon as a row other than `exceptRow` (0: none) of the page's
    // grid holds the card.
    bool CheckGridData(int16_t page, const std::string& cardNumber, int32_t exceptRow);

    // The checks that OK runs before a save; True lets the save go on.
    bool CheckAmounts(int16_t page);
    // Builds, confirms and runs the page's batch, logs it and replays it at a
    // branch sharing cards. True when the batch ran.
    bool Save(int16_t page);
    // Tells the clerk how many changes wait for head office.
    void showWaitingChanges();

    double cardBalance() const { return m_dblCardBalance; }
    double maxFillAmount() const { return m_dblMaxFillAmount; }
    bool allowFillPlusAmt() const { return m_blnAllowFillPlusAmt; }
    int chargeColumn(const std::string& field) const;
    int convertColumn(const std::string& field) const;

    ui::SSTab& sstbStoreCard = add<ui::SSTab>("sstbStoreCard");
    // How many changes of the shop wait for head office (a branch sharing cards).
    ui::Label& lblHeadOfficeQueue = add<ui::Label>("lblHeadOfficeQueue");
    // Search areas.
    ui::InputTool& itNo0 = add<ui::InputTool>("itNo", 0);
    ui::InputTool& itNo1 = add<ui::InputTool>("itNo", 1);
    ui::InputTool& itNo2 = add<ui::InputTool>("itNo", 2);
    ui::InputTool& itChargeAmt = add<ui::InputTool>("itChargeAmt");
    ui::InputTool& itActualAmt = add<ui::InputTool>("itActualAmt");
    ui::Label& lblCaption1 = add<ui::Label>("lblCaption", 1);
    ui::Label& lblCaption2 = add<ui::Label>("lblCaption", 2);
    ui::InputTool& itFCardType1 = add<ui::InputTool>("itFCardType", 1);
    ui::InputTool& itFCardType2 = add<ui::InputTool>("itFCardType", 2);
    ui::InputTool& itFCardStatus1 = add<ui::InputTool>("itFCardStatus", 1);
    ui::InputTool& itFCardStatus2 = add<ui::InputTool>("itFCardStatus", 2);
    ui::InputTool& itLeave_amt1 = add<ui::InputTool>("itLeave_amt", 1);
    ui::InputTool& itLeave_amt2 = add<ui::InputTool>("itLeave_amt", 2);
    ui::TextBox& txtLeave_amt1 = add<ui::TextBox>("txtLeave_amt", 1);
    ui::TextBox& txtLeave_amt2 = add<ui::TextBox>("txtLeave_amt", 2);
    // Card panels.
    ui::InputTool& itCardID0 = add<ui::InputTool>("itCardID", 0);
    ui::InputTool& itCardID1 = add<ui::InputTool>("itCardID", 1);
    ui::InputTool& itCardID2 = add<ui::InputTool>("itCardID", 2);
    ui::InputTool& itFlowId0 = add<ui::InputTool>("itFlowId", 0);
    ui::InputTool& itFlowId1 = add<ui::InputTool>("itFlowId", 1);
    ui::InputTool& itFlowId2 = add<ui::InputTool>("itFlowId", 2);
    ui::InputTool& itName0 = add<ui::InputTool>("itName", 0);
    ui::InputTool& itName1 = add<ui::InputTool>("itName", 1);
    ui::InputTool& itName2 = add<ui::InputTool>("itName", 2);
    ui::InputTool& itSocialId0 = add<ui::InputTool>("itSocialId", 0);
    ui::InputTool& itSocialId1 = add<ui::InputTool>("itSocialId", 1);
    ui::InputTool& itSocialId2 = add<ui::InputTool>("itSocialId", 2);
    ui::InputTool& itLeaveAmt0 = add<ui::InputTool>("itLeaveAmt", 0);
    ui::InputTool& itLeaveAmt1 = add<ui::InputTool>("itLeaveAmt", 1);
    ui::InputTool& itLeaveAmt2 = add<ui::InputTool>("itLeaveAmt", 2);
    ui::InputTool& itCardAmt0 = add<ui::InputTool>("itCardAmt", 0);
    ui::InputTool& itCardStatus0 = add<ui::InputTool>("itCardStatus", 0);
    ui::InputTool& itOperator0 = add<ui::InputTool>("itOperator", 0);
    ui::InputTool& itCharge0 = add<ui::InputTool>("itCharge", 0);
    ui::InputTool& itAmt0 = add<ui::InputTool>("itAmt", 0);
    ui::InputTool& itBalanceStyle0 = add<ui::InputTool>("itBalanceStyle", 0);
    ui::InputTool& itOperateDate0 = add<ui::InputTool>("itOperateDate", 0);
    ui::InputTool& itMemo0 = add<ui::InputTool>("itMemo", 0);
    ui::InputTool& itPoint = add<ui::InputTool>("itPoint");
    ui::InputTool& itMemType = add<ui::InputTool>("itMemType");
    ui::InputTool& itBranch = add<ui::InputTool>("itBranch");
    // Grids and buttons.
    ui::SpreadGrid& vsDetail1 = add<ui::SpreadGrid>("vsDetail", 1);
    ui::SpreadGrid& vsDetail2 = add<ui::SpreadGrid>("vsDetail", 2);
    ui::CommandButton& cmdSearch1 = add<ui::CommandButton>("cmdSearch", 1);
    ui::CommandButton& cmdSearch2 = add<ui::CommandButton>("cmdSearch", 2);
    ui::CommandButton& cmdDel1 = add<ui::CommandButton>("cmdDel", 1);
    ui::CommandButton& cmdDel2 = add<ui::CommandButton>("cmdDel", 2);
    ui::CommandButton& cmdBatchAdd1 = add<ui::CommandButton>("cmdBatchAdd", 1);
    ui::CommandButton& cmdBatchAdd2 = add<ui::CommandButton>("cmdBatchAdd", 2);
    ui::CommandButton& cmdOk = add<ui::CommandButton>("cmdOk");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CommandButton& cmdPrint = add<ui::CommandButton>("cmdPrint");
    ui::SkinControl& skin = add<ui::SkinControl>("ctlSkin");

    ui::ControlArray<ui::InputTool> itNo = array<ui::InputTool>("itNo");
    ui::ControlArray<ui::InputTool> itFCardType = array<ui::InputTool>("itFCardType");
    ui::ControlArray<ui::InputTool> itFCardStatus = array<ui::InputTool>("itFCardStatus");
    ui::ControlArray<ui::InputTool> itLeave_amt = array<ui::InputTool>("itLeave_amt");
    ui::ControlArray<ui::TextBox> txtLeave_amt = array<ui::TextBox>("txtLeave_amt");
    ui::ControlArray<ui::InputTool> itCardID = array<ui::InputTool>("itCardID");
    ui::ControlArray<ui::InputTool> itFlowId = array<ui::InputTool>("itFlowId");
    ui::ControlArray<ui::InputTool> itName = array<ui::InputTool>("itName");
    ui::ControlArray<ui::InputTool> itSocialId = array<ui::InputTool>("itSocialId");
    ui::ControlArray<ui::InputTool> itLeaveAmt = array<ui::InputTool>("itLeaveAmt");
    ui::ControlArray<ui::SpreadGrid> vsDetail = array<ui::SpreadGrid>("vsDetail");
    ui::ControlArray<ui::CommandButton> cmdSearch = array<ui::CommandButton>("cmdSearch");
    ui::ControlArray<ui::CommandButton> cmdDel = array<ui::CommandButton>("cmdDel");
    ui::ControlArray<ui::CommandButton> cmdBatchAdd = array<ui::CommandButton>("cmdBatchAdd");

private:
    // Geometry (frmStoreCardManageLayout.cpp).
    void layOut();
    // Window (frmStoreCardManage.cpp).
    void formLoad();
    void formActivate();
    void formKeyDown(int& keyCode, int shift);
    void InitSearchArea();
    void LoadFillSettings();
    // The limits of a top-up (MaxFillAmount, AllowFillPlusAmt); false, the
    // cause in Err, when they cannot be read.
    bool readFillSettings();
    // The limits known: read again when they could not be, and a failure
    // then told (false).
    bool fillSettingsKnown();
    bool QueryCards(int16_t page, const automation::ObjectPtr& pickedCards, bool showMessages);
    // After a search by its button that listed cards, the clerk goes on in
    // them: the first card's amount (or points) with the focus.
    void focusListedCards(int16_t page);
    void ShowCardInfo(int16_t page, const std::shared_ptr<lumo::Dictionary>& row, bool clear);
    void ShowCardPicker(int16_t page, int16_t kind);
    void AttachInputNameList(ui::InputTool& box, const std::string& filter, int32_t classId, bool show,
                             int32_t listType);
    void nameReturned(std::span<automation::Variant> args);
    void cardTypeValidate(int page, bool& cancel);
    // The card type box holds the type (its id, the number it is known by)
    // and shows its name; "" empties it.
    void holdCardType(ui::InputTool& box, const std::string& id, const std::string& name);
    void balanceStyleValidate();
    void balanceStyleLookup();
    void confirm();
    // Whether the page's grid (or either grid) holds an amount or points typed and not saved.
    bool pageHoldsTypedAmounts(int16_t page) const;
    bool holdsTypedAmounts() const;
    // The answer 是 to the question on typed amounts: each page holding some
    // saved as its 确定 saves it; false where one did not stand.
    bool saveTypedPages();
    int16_t headOfficeOperation(int16_t page) const;

    // Checks and the batch fill (frmStoreCardManageChecks.cpp).
    bool querySingleCard(bool showMessages);
    bool CheckSingleCard();
    bool cardPassesTests(const std::shared_ptr<lumo::Dictionary>& row, bool testStatus, bool showMessages);
    bool checkTopUpRows();
    bool checkConversionRows();
    void BatchAdd(int16_t page);

    // Grids (frmStoreCardManageGrids.cpp).
    void LayoutGrid(int16_t page);
    void LoadCardGrid(int16_t page, const automation::ObjectPtr& pickedCards);
    // A cell of a listed card's row as the page shows it.
    automation::Variant storeGridValue(ui::SpreadGrid& grid, int col, int row, const lumo::Dictionary& card);
    // After a save head office refused: each row's balance, points and status
    // as head office holds them, the figures the save was refused against.
    void showFiguresRefusedAgainst(int16_t page);
    void DeleteGridRow(int16_t page);
    void gridEnterCell(int16_t page, int col, int row);
    void gridLeaveCell(int16_t page, int col, int row, int newCol, int newRow);
    void gridChange(int16_t page, int col, int row);
    std::string searchFilter(int16_t page) const;

    // Save (frmStoreCardManageSave.cpp).
    std::string headOfficeBalanceOrStop(const std::string& cardId);

    int16_t m_iStabindex = 0;
    bool m_bOpened = false;  // shown on its opening page: a later activation keeps the clerk's page
    // Field name (lower case) -> column, of grid 1 and grid 2.
    std::map<std::string, int> m_mapChargeColumns;
    std::map<std::string, int> m_mapConvertColumns;
    std::string m_strCardFilter;
    std::string m_strLoginUserName;
    std::string m_strLoginUserID = "0";
    std::string m_strBranchIDText = "0";
    std::string m_strBranchNumber;
    std::string m_strBranchName;
    double m_dblMaxFillAmount = 0;
    bool m_blnAllowFillPlusAmt = false;
    bool m_blnFillSettingsRead = false;
    double m_dblCardBalance = 0;
    std::string m_strMessageText;
    // The identifier of the page's save until it is known to have landed.
    std::string m_strOperationId;
    int16_t m_iLastAnswer = 0;
    bool m_blnRequeryAfterSave = false;
    bool m_blnSaving = false;  // a save of confirm() is on, with its messages
    bool m_blnGridEventGuard = false;
    automation::ObjectPtr m_oNameList;
    std::array<bool, 3> m_blnNoTyped{};  // a key typed into itNo(page) since its last key came up
};

// Opens the window modally on the page asked for (the entry class's ShowForm 5).
void showStoreCardManage(const automation::Variant& page);

}  // namespace QelCardManage
