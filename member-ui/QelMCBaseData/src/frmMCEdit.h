#pragma once
// The member-card editor "会员卡": a new card (EditMode 1, with 连续新增),
// the member data of a card in use (2) or the issue of a card not yet
// issued (4), stepping through the cards of the caller's list with the
// data control adoMC in modes 2 and 4. Every save fills the caller's
// ReturnInformation (ReturnOK, Modified, ReturnValue = the card number)
// and fires its Changed event.
//
// Thirty-one input boxes InputTool(0..30) hold the card (see the field
// table in frmMCEdit.cpp); txtPwd / txtConfirmPsw the password of a new
// card, which must agree. A new card and its opening stored value and
// points are one write of the middle tier; an issue at a branch sharing
// cards writes the shop first and then head office, and a head office that
// cannot take it is told to the clerk. A save over a card that another
// clerk changed since the window read it is refused and told
// ("记录已被其他用户修改，请重新读取！"); the window keeps what was typed.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ZarVBF/ReturnCollection.h"
#include "host/LookupSource.h"
#include "lumo/Dictionary.h"
#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/DataNavigator.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/SkinControl.h"
#include "ui/TextBox.h"

namespace ado {
class Recordset;
}

namespace QelMCBaseData {

class frmMCEdit : public ui::Form {
public:
    frmMCEdit();

    const std::string& itemID() const { return itemID_; }
    void setItemID(const std::string& v) { itemID_ = v; }
    int32_t editMode() const { return editMode_; }
    // 1 new, 2 modify, 4 issue (发卡).
    void setEditMode(int32_t v) {
        editMode_ = v;
        setOpenedAs(v == 1 ? "new" : v == 4 ? "issue" : "modify");
    }
    const std::string& filter() const { return filter_; }
    void setFilter(const std::string& v) { filter_ = v; }
    void setCardTypeID(const std::string& v) { cardTypeID_ = v; }
    void setCardTypeName(const std::string& v) { cardTypeName_ = v; }
    const std::shared_ptr<lumo::Dictionary>& info() const { return info_; }
    void setInfo(std::shared_ptr<lumo::Dictionary> v) { info_ = std::move(v); }
    const std::shared_ptr<ZarVBF::ReturnCollection>& returnInformation() const { return returnInformation_; }
    void setReturnInformation(std::shared_ptr<ZarVBF::ReturnCollection> v) { returnInformation_ = std::move(v); }

    bool validateInput();
    bool saveCard();
    bool modified() const { return modified_; }
    bool readOnly() const { return readOnly_; }

    ui::InputTool& box(int i) { return *InputTool_[static_cast<size_t>(i)]; }
    ui::TextBox& txtPwd = add<ui::TextBox>("txtPwd");
    ui::TextBox& txtConfirmPsw = add<ui::TextBox>("txtConfirmPsw");
    ui::CheckBox& chkContinue = add<ui::CheckBox>("chkContinue");
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::DataNavigator& adoMC = add<ui::DataNavigator>("adoMC");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    void layOut();
    void formLoad();
    void setupMode();
    void fillFields();
    void readCardRecord();
    void applyCardType(const std::string& typeId);
    void applyFieldLocks(bool enable, int last);
    void clearFields();
    std::string takeSnapshot();
    void fillStatusList(bool full);
    void openLookup(int index);
    void boxChanged(int index);
    void boxEntered(int index);
    void nameReturned(std::span<automation::Variant> args);
    // cancel: the box keeps the focus.
    void boxValidate(int index, bool& cancel);
    // A lookup box's typed text takes the record whose number or name it is;
    // false, told naming the box, for a text that names none.
    bool takeTypedRecord(int index);
    // Where a lookup box's records come from; nothing for another box.
    static std::optional<host::LookupSource> recordsOf(int index);
    // A birth date after today is refused naming 出生日期: told, and the box takes the focus.
    bool birthDateRefused();
    void bindNavigationList();
    void willMove(int& status);
    void moveComplete(int status);
    void saveClicked();
    // After an issue: the editor goes on as the issued card's editor.
    void editIssuedCard();
    // Each lookup box holds the record its text names (a text that names
    // none is refused, naming the box, which takes the focus): a save never
    // takes the record a box held before the clerk typed over it.
    bool lookupBoxesHoldTheirText();
    // The card typed checked and saved, reported to the opener; false when refused, told.
    bool saveTypedCard();
    // Nothing typed is held any more (saved, or let go).
    void forgetTyping();
    void reportSaved();
    void setDateText(int index, const std::string& text);
    std::string statusCode();
    double numberOf(int index);
    // The fee typed, in whole cents (error 6 or 13 naming 会费 for what is no amount).
    std::int64_t fee();
    std::string idOrZero(int index);
    // Whether a lookup box holds another record than the card named as it
    // was read: only such a reference is written by a change of the card.
    bool referenceChanged(int index);
    std::shared_ptr<lumo::Dictionary> cardRecord();
    // The card as the member-card tier lists it now, or nullptr.
    std::shared_ptr<lumo::Dictionary> storedCard(automation::Object& tier);
    std::string headOfficeStatement();
    bool saveIssue(automation::Object& tier, const std::shared_ptr<lumo::Dictionary>& record);

    std::vector<ui::InputTool*> InputTool_;
    std::vector<ui::Label*> lblCpt_;

    std::string itemID_;
    int32_t editMode_ = 0;
    std::string filter_;
    std::string cardTypeID_, cardTypeName_;
    std::shared_ptr<lumo::Dictionary> info_;
    std::shared_ptr<ZarVBF::ReturnCollection> returnInformation_;
    std::shared_ptr<ado::Recordset> navigation_;

    std::string curCardID_;
    std::string curTypeID_;
    std::string loadedStatus_;  // the card's status as it was read, which a save of another status is guarded on
    std::map<int, std::string> loadedIds_;  // the record each lookup box held as the card was read ("0": none)
    // The card as the window read it (or as its last save left it): a save
    // over what another clerk changed since is refused (host/RecordAsRead.h).
    std::shared_ptr<lumo::Dictionary> asRead_;
    bool modified_ = false;
    bool loading_ = false;
    std::string snapshot_;
    bool savingFlag_ = false;
    bool accFlag_ = false;
    bool readOnly_ = false;
    bool showingNumber_ = false;      // the window itself swaps a lookup box's name for its number
    automation::ObjectPtr nameList_;  // the pop-up name list, made at the first lookup box entered
    // The save's change waits for head office, which the replay told instead of "已保存".
    bool waitsForHeadOffice_ = false;
};

}  // namespace QelMCBaseData
