#pragma once
// The points window ("积分管理"): on page 0 the clerk lists points cards and
// awards, deducts or clears points for the whole list; on page 1 keeps the
// gift offers (item, pieces, points, card type or all, warehouse, period);
// on page 2 redeems one member's points for ticked gifts. Each save is one
// batch through the member-card middle tier whose statements compute the
// points from what is stored when they run, logged, and at a branch sharing
// cards a deduction or a redemption is replayed on head office.
//
// The page controls are arrays indexed by the page: itNo(p), cmdSearch(p),
// vsDetail(p), cmdAdd(p), cmdDel(p), cmdBatchAdd(p); the card boxes exist
// for pages 0 and 2. cmdOk and cmdCancel serve every page.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/PointBatch.h"
#include "automation/Error.h"
#include "automation/Variant.h"
#include "ui/CommandButton.h"
#include "ui/ControlArray.h"
#include "ui/Float3D.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/OptionButton.h"
#include "ui/PictureBox.h"
#include "ui/ProgressBar.h"
#include "ui/SSTab.h"
#include "ui/SkinControl.h"
#include "ui/SpreadGrid.h"

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo

namespace QelCardManage {

// The GetTableInfo type by which the gift pages read the gift offers.
inline constexpr int32_t kGiftOffers = 1;

class frmPointManage : public ui::Form {
public:
    frmPointManage();

    enum Page : int16_t { PointsPage = 0, GiftSetupPage = 1, RedemptionPage = 2 };
    enum PointOperation { Award = 0, Deduction = 1, Clearing = 2 };

    ui::SSTab& sstbPoint = add<ui::SSTab>("sstbPoint");
    // How many changes of the shop wait for head office (a branch sharing cards).
    ui::Label& lblHeadOfficeQueue = add<ui::Label>("lblHeadOfficeQueue");
    ui::Frame& frm0 = add<ui::Frame>("frm", 0);
    ui::Frame& frm1 = add<ui::Frame>("frm", 1);
    ui::Frame& frm2 = add<ui::Frame>("frm", 2);
    ui::InputTool& itNo0 = add<ui::InputTool>("itNo", 0);
    ui::InputTool& itNo1 = add<ui::InputTool>("itNo", 1);
    ui::InputTool& itNo2 = add<ui::InputTool>("itNo", 2);
    ui::CommandButton& cmdSearch0 = add<ui::CommandButton>("cmdSearch", 0);
    ui::CommandButton& cmdSearch1 = add<ui::CommandButton>("cmdSearch", 1);
    ui::CommandButton& cmdSearch2 = add<ui::CommandButton>("cmdSearch", 2);
    ui::InputTool& itCondition0 = add<ui::InputTool>("itCondition", 0);
    ui::InputTool& itCondition1 = add<ui::InputTool>("itCondition", 1);
    ui::InputTool& itCondition2 = add<ui::InputTool>("itCondition", 2);
    ui::Float3D& txtLeavePoint = add<ui::Float3D>("txtLeavePoint");
    ui::PictureBox& picOption = add<ui::PictureBox>("picOption");
    ui::OptionButton& optAward = add<ui::OptionButton>("optPoint", Award);
    ui::OptionButton& optDeduct = add<ui::OptionButton>("optPoint", Deduction);
    ui::OptionButton& optClear = add<ui::OptionButton>("optPoint", Clearing);
    ui::PictureBox& picDetail0 = add<ui::PictureBox>("picDetail", 0);
    ui::PictureBox& picDetail2 = add<ui::PictureBox>("picDetail", 2);
    ui::InputTool& itCardID0 = add<ui::InputTool>("itCardID", 0);
    ui::InputTool& itCardID2 = add<ui::InputTool>("itCardID", 2);
    ui::InputTool& itName0 = add<ui::InputTool>("itName", 0);
    ui::InputTool& itName2 = add<ui::InputTool>("itName", 2);
    ui::InputTool& itMemType0 = add<ui::InputTool>("itMemType", 0);
    ui::InputTool& itMemType2 = add<ui::InputTool>("itMemType", 2);
    ui::InputTool& itCardStatus0 = add<ui::InputTool>("itCardStatus", 0);
    ui::InputTool& itCardStatus2 = add<ui::InputTool>("itCardStatus", 2);
    ui::InputTool& itSumPoint0 = add<ui::InputTool>("itSumPoint", 0);
    ui::InputTool& itSumPoint2 = add<ui::InputTool>("itSumPoint", 2);
    ui::InputTool& itUsedPoint0 = add<ui::InputTool>("itUsedPoint", 0);
    ui::InputTool& itUsedPoint2 = add<ui::InputTool>("itUsedPoint", 2);
    ui::InputTool& itLeavePoint0 = add<ui::InputTool>("itLeavePoint", 0);
    ui::InputTool& itLeavePoint2 = add<ui::InputTool>("itLeavePoint", 2);
    ui::InputTool& itEnd0 = add<ui::InputTool>("itEnd", 0);
    ui::InputTool& itEnd2 = add<ui::InputTool>("itEnd", 2);
    ui::SpreadGrid& vsDetail0 = add<ui::SpreadGrid>("vsDetail", 0);
    ui::SpreadGrid& vsDetail1 = add<ui::SpreadGrid>("vsDetail", 1);
    ui::SpreadGrid& vsDetail2 = add<ui::SpreadGrid>("vsDetail", 2);
    ui::CommandButton& cmdAdd0 = add<ui::CommandButton>("cmdAdd", 0);
    ui::CommandButton& cmdAdd1 = add<ui::CommandButton>("cmdAdd", 1);
    ui::CommandButton& cmdAdd2 = add<ui::CommandButton>("cmdAdd", 2);
    ui::CommandButton& cmdDel0 = add<ui::CommandButton>("cmdDel", 0);
    ui::CommandButton& cmdDel1 = add<ui::CommandButton>("cmdDel", 1);
    ui::CommandButton& cmdDel2 = add<ui::CommandButton>("cmdDel", 2);
    ui::CommandButton& cmdBatchAdd0 = add<ui::CommandButton>("cmdBatchAdd", 0);
    ui::CommandButton& cmdBatchAdd1 = add<ui::CommandButton>("cmdBatchAdd", 1);
    ui::CommandButton& cmdBatchAdd2 = add<ui::CommandButton>("cmdBatchAdd", 2);
    ui::CommandButton& cmdOk = add<ui::CommandButton>("cmdOk");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CommandButton& cmdPrint = add<ui::CommandButton>("cmdPrint");
    ui::ProgressBar& PrbVip = add<ui::ProgressBar>("PrbVip");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

    ui::ControlArray<ui::Frame> frm = array<ui::Frame>("frm");
    ui::ControlArray<ui::InputTool> itNo = array<ui::InputTool>("itNo");
    ui::ControlArray<ui::CommandButton> cmdSearch = array<ui::CommandButton>("cmdSearch");
    ui::ControlArray<ui::InputTool> itCondition = array<ui::InputTool>("itCondition");
    ui::ControlArray<ui::OptionButton> optPoint = array<ui::OptionButton>("optPoint");
    ui::ControlArray<ui::PictureBox> picDetail = array<ui::PictureBox>("picDetail");
    ui::ControlArray<ui::InputTool> itCardID = array<ui::InputTool>("itCardID");
    ui::ControlArray<ui::InputTool> itName = array<ui::InputTool>("itName");
    ui::ControlArray<ui::InputTool> itMemType = array<ui::InputTool>("itMemType");
    ui::ControlArray<ui::InputTool> itCardStatus = array<ui::InputTool>("itCardStatus");
    ui::ControlArray<ui::InputTool> itSumPoint = array<ui::InputTool>("itSumPoint");
    ui::ControlArray<ui::InputTool> itUsedPoint = array<ui::InputTool>("itUsedPoint");
    ui::ControlArray<ui::InputTool> itLeavePoint = array<ui::InputTool>("itLeavePoint");
    ui::ControlArray<ui::InputTool> itEnd = array<ui::InputTool>("itEnd");
    ui::ControlArray<ui::SpreadGrid> vsDetail = array<ui::SpreadGrid>("vsDetail");
    ui::ControlArray<ui::CommandButton> cmdAdd = array<ui::CommandButton>("cmdAdd");
    ui::ControlArray<ui::CommandButton> cmdDel = array<ui::CommandButton>("cmdDel");
    ui::ControlArray<ui::CommandButton> cmdBatchAdd = array<ui::CommandButton>("cmdBatchAdd");

    // The page shown on every activation.
    int16_t stabIndex() const { return m_iStabindex; }
    void setStabIndex(int16_t page) { m_iStabindex = page; }
    // Disables the page-0 and shared controls and shows the progress bar
    // while a save runs (False), and back (True).
    void SetControlEnable(bool enable);
    // Writes the current page's work: True when the batch ran (or, for a
    // clearing, when there was nothing to write).
    bool Save(const std::shared_ptr<lumo::Vector>& rows, int16_t page);
    // True when no grid row of the page other than `row` (0: none) holds the
    // same item, card type and warehouse.
    bool CheckData(int16_t page, int32_t itemId, int32_t row, const std::string& cardType, int32_t branchId);
    // Locks or unlocks the editable columns of the gift set-up grid.
    void EnabelVsDetailCol(int32_t page, bool lock);

    // The lock held since the last save of page 0 or 2 (0: none).
    int32_t taskHandle() const { return m_lTaskHandle; }
    // A save's check already told the clerk why it stopped.
    bool messageShown() const { return m_bMsgShown; }

    // Column of a field on a page's grid (0 when the page has no such column).
    int columnOf(int page, const std::string& field) const;

private:
    // Geometry (frmPointManageLayout.cpp).
    void layOut();
    // Loading, layout, keys and lookups.
    void formLoad();
    void initControls();
    void layoutGrid(int page);
    void formKeyDown(int& keyCode, int shift);
    void tabChosen(int previous);
    void numberBoxKeyDown(int page, int& keyCode, int shift);
    void attachNumberNameList(int page);
    void attachInputNameList(ui::InputTool& box, const std::string& filter, int32_t classId, bool show,
                             int32_t listType);
    void attachGridNameList(ui::SpreadGrid& grid, int row, int32_t classId, int col, int32_t listType,
                            const std::string& filter);
    void showLookup(int page, int mode, bool multi);
    void takeGiftPicks(const automation::Variant& picked, bool intoActiveRow);
    void cardTypeBoxEntered();
    void cardTypeBoxCommitted();

    // Page loading and the card boxes.
    // False when the clerk kept what was typed on the page, which the rows
    // listed afresh would take the place of.
    bool loadPage(int page, const std::string& extraFilter, bool checkOnline);
    bool queryPointsPage(const std::string& extraFilter);
    bool queryGiftSetupPage();
    bool queryRedemptionPage();
    void fillGrid(int page);
    void showCardInfo(int page, const std::shared_ptr<lumo::Dictionary>& card, bool clear);
    void refuseRedemptionCard(const std::string& text, const char* title = "提示");

    // Grid events.
    void gridCellClick(int page, int col, int row);
    void gridCellChange(int page, int col, int row);
    void gridButtonClicked(int page, int col, int row, int buttonDown);
    void gridKeyDown(int page, int& keyCode, int shift);
    void gridKeyUp(int page, int keyCode, int shift);
    void gridLeaveCell(int page, int col, int row, int newCol, int newRow);
    void gridEntered(int page);
    void giftCodeDoubleClicked(int col, int row);
    void pointsCellClick(int col, int row);
    void giftSetupCellClick(int col, int row);
    void giftSetupCellChange(int col, int row);
    void giftSetupLeaveCell(int col, int row, int newCol, int newRow);
    void redemptionCellChange(int col, int row);
    void completeGiftRow(int row);
    void fillDefaultWarehouse(int row);
    // A cell of the gift setup that names a record (the card type, the
    // warehouse), its hidden cells of the record's id and number, and where
    // its records come from.
    struct RecordCell {
        const char* text;
        const char* id;
        const char* number;  // null: the id is the number
        int lookupClass;
    };
    static const RecordCell kCardTypeCell, kWarehouseCell;
    // Takes into the row the record the cell's text names, by number or else
    // by name: the record the row holds while the text still shows it, found
    // again by its id, or the one the text names (`typedNow`: as the clerk
    // types; else, as the cell is left or the rows saved, a record held
    // that is gone or disabled since is refused, never swapped for a
    // namesake). A blank cell holds none (a card type blank is every type).
    // A text that names none, or a name several records share, leaves the
    // cell as typed holding no record: the refusal naming the column is
    // answered ("" for a cell taken).
    std::string takeRecordCell(int row, const RecordCell& cell, bool typedNow = false);
    // Whether a row read from the stored offers holds in the cell's record
    // the one it was read with.
    bool recordAsRead(int row, const RecordCell& cell) const;
    // Says a refusal takeRecordCell() answered for a cell, once for its text.
    void tellRecordCellRefusal(int row, int col, const std::string& refusal);

    // Buttons.
    void chooseOperation(int index);
    void fillClearingPoints();
    void search(int page);
    // After a search that found rows, the clerk goes on in them: the focus
    // to the page's grid, on the points page in the first row's points.
    void focusFoundRows(int page);
    void addGiftRow();
    void copyDown(int page);
    void deleteRow(int page);
    void confirm();
    // Whether the page holds points, offers or redemptions typed and not saved.
    bool pageHoldsTypedWork(int page) const;
    bool& pageChanged(int page);
    // The answer 是 to the question on typed work: each page holding some
    // saved as its 确定 saves it; false where one did not stand.
    bool saveTypedPages();
    void DeleteGridRow(ui::SpreadGrid& grid, int page, int32_t rowCount, bool deleteStored);

    // Redemption points, in whole hundredths.
    std::int64_t tickedPoints() const;
    std::int64_t redemptionLeave() const;
    void showRedemptionLeave();

    // Saving (the frame and each page's part).
    // Each adds the page's statements to `batch` and, at a branch sharing
    // cards, head office's for the same change to `headOfficeBatch`.
    bool savePoints(const lumo::Vector& group, std::string& batch, std::string& headOfficeBatch,
                    const std::string& caption);
    bool saveRedemption(const lumo::Vector& group, std::string& batch, std::string& headOfficeBatch);
    // The statements of a save under the window's branch, user and operation.
    QelMCardManage::PointBatch pointBatch(const std::string& caption, bool headOffice = false) const;
    // Tells the clerk how many changes wait for head office.
    void showWaitingChanges();
    bool saveGiftSetup(const lumo::Vector& group, std::string& batch);
    bool refuseAt(int page, const std::string& field, int row, const std::string& text, bool click);
    // A save that failed, told: a save over another clerk's change in plain words.
    void tellSaveFailure(const automation::ErrorState& error);
    // After a save refused at a branch sharing cards: the page's cards as
    // head office holds them now, their points and status, with what was
    // typed left as it was.
    void showFiguresRefusedAgainst(int page);

    // Gift set-up editing lock.
    bool giftSetupLocked() const;
    bool refuseLockedGiftSetup();
    void ApplyBranchLimits();
    void RefreshEditButtons(int32_t row);

    // Helpers of the fields.
    int currentOperation() const;
    std::string cell(int page, const std::string& field, int row) const;
    void setCell(int page, const std::string& field, int row, const automation::Variant& value);
    void lockCell(int page, const std::string& field, int row, bool lock);
    std::string loadedGiftKey(int row) const;
    // The gift offers as the page read them, and the rows the save writes.
    void keepGiftRowsRead(const std::vector<std::shared_ptr<lumo::Dictionary>>& rows);
    // Removes the stored offer a gift row was read from, compared as read first.
    bool removeStoredGift(int row);
    // The offers the redemption page listed, as read.
    void keepRedemptionOffersRead(const std::vector<std::shared_ptr<lumo::Dictionary>>& rows);

    int16_t m_iStabindex = 0;
    int m_iOperationShown = Award;      // the operation the points rows are typed for
    bool m_bChoosingOperation = false;  // the option is set back while the clerk is asked
    bool m_bSetupEntryReady = false;
    // The gift set-up's last refusal of a typed record cell said (row, column
    // and text), so that leaving the cell does not say it twice.
    std::string m_sSetupRefusalTold;
    std::shared_ptr<lumo::Dictionary> m_colPoint;
    std::shared_ptr<lumo::Dictionary> m_colGift;
    std::shared_ptr<lumo::Dictionary> m_colExchange;
    std::string m_sConfirmText;
    // What the redemption page's card-number box held when the card it shows was found.
    std::string m_sRedemptionFoundBy;
    bool m_bLastAnswer = false;
    bool m_bPointsChanged = false;
    bool m_bGiftSetupChanged = false;
    bool m_bExchangeChanged = false;
    bool m_bMsgShown = false;
    std::string m_sUserID;
    // The identifier of a save until it is known to have landed.
    std::string m_sOperationId;
    // When the save being built was made (its journal rows' date).
    std::string m_sOperDate;
    // The cards whose points the save being built changes.
    std::vector<std::string> m_savedCards;
    // A gift offer as page 1 read it: its stored columns, compared when the
    // save writes its row, and its save row as the page showed it, which
    // tells a row the clerk changed from one left alone (and not written).
    struct GiftRowRead {
        std::shared_ptr<lumo::Dictionary> stored;
        std::shared_ptr<lumo::Dictionary> shown;
    };
    // By the key the offer was read under (GiftOfferBatch::key).
    std::map<std::string, GiftRowRead> m_giftRowsRead;
    // The gift rows the save being built writes, as read.
    std::vector<QelMCardManage::RowAsRead> m_giftRowsAsRead;
    // The offers the redemption page lists, a row each: a gift ticked is
    // redeemed only while its offer still stands as it was read.
    std::vector<QelMCardManage::RowAsRead> m_redemptionOffersRead;
    // The page is queried again after a save that landed.
    bool m_bRequeryAfterSave = false;
    // The last search of a page found what it was asked for.
    bool m_bSearchFound = false;
    // Enter searched from a number box and found nothing: the box keeps the
    // focus, so that the number typed next replaces the one refused.
    bool m_bKeepNumberBox = false;
    std::string m_sBranchID;
    std::string m_sBranchNumber;
    std::string m_sCardFilter;
    automation::ObjectPtr m_oNameList;
    int32_t m_lLookupClassID = 0;
    int32_t m_lNameListType = 0;
    int32_t m_lTaskHandle = 0;
    int64_t m_lLastClickTick = 0;
};

}  // namespace QelCardManage
