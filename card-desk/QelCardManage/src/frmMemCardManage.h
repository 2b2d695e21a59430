#pragma once
// The card desk: the clerk finds one member card by its number, its face
// number or the member's mobile, sees its data and reports it lost, restores,
// extends, changes, voids it or sets its password. Each operation takes the
// card's network task lock (held until the next operation or until the
// window closes), is refused while head office cannot be reached at a branch
// sharing cards, and at such a branch is replayed on head office.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Variant.h"
#include "ui/CommandButton.h"
#include "ui/ControlArray.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/LedgerGrid.h"
#include "ui/SkinControl.h"

namespace lumo {
class Dictionary;
}

namespace QelCardManage {

class frmMemCardManage : public ui::Form {
public:
    frmMemCardManage();

    // The operations by their button's index.
    enum Operation { Loss = 0, Restore = 1, Extend = 2, ChangeCard = 3, Void = 5, Password = 6 };

    ui::InputTool& itNumber = add<ui::InputTool>("itNumber");
    ui::CommandButton& cmdSearch = add<ui::CommandButton>("cmdSearch");
    // How many changes of the shop wait for head office (a branch sharing cards).
    ui::Label& lblHeadOfficeQueue = add<ui::Label>("lblHeadOfficeQueue");
    ui::InputTool& itItem0 = add<ui::InputTool>("itItem", 0);
    ui::InputTool& itItem1 = add<ui::InputTool>("itItem", 1);
    ui::InputTool& itItem2 = add<ui::InputTool>("itItem", 2);
    ui::InputTool& itItem3 = add<ui::InputTool>("itItem", 3);
    ui::InputTool& itItem4 = add<ui::InputTool>("itItem", 4);
    ui::InputTool& itItem5 = add<ui::InputTool>("itItem", 5);
    ui::InputTool& itItem6 = add<ui::InputTool>("itItem", 6);
    ui::InputTool& itItem7 = add<ui::InputTool>("itItem", 7);
    ui::InputTool& itItem8 = add<ui::InputTool>("itItem", 8);
    ui::InputTool& itItem9 = add<ui::InputTool>("itItem", 9);
    ui::InputTool& itItem10 = add<ui::InputTool>("itItem", 10);
    ui::CommandButton& cmdLoss = add<ui::CommandButton>("cmdStatus", Loss);
    ui::CommandButton& cmdRestore = add<ui::CommandButton>("cmdStatus", Restore);
    ui::CommandButton& cmdExtend = add<ui::CommandButton>("cmdStatus", Extend);
    ui::CommandButton& cmdChange = add<ui::CommandButton>("cmdStatus", ChangeCard);
    ui::CommandButton& cmdVoid = add<ui::CommandButton>("cmdStatus", Void);
    ui::CommandButton& cmdPassword = add<ui::CommandButton>("cmdStatus", Password);
    ui::CommandButton& cmdPrint = add<ui::CommandButton>("cmdPrint");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::LedgerGrid& Ldg = add<ui::LedgerGrid>("Ldg");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

    ui::ControlArray<ui::InputTool> itItem = array<ui::InputTool>("itItem");
    ui::ControlArray<ui::CommandButton> cmdStatus = array<ui::CommandButton>("cmdStatus");

    // The lock the window holds (0: none).
    int32_t taskHandle() const { return m_lTaskHandle; }

private:
    void formLoad();
    void search();
    void loadCard();
    void showCardInfo();
    void clearDisplay();
    void updatePasswordButton();
    void runOperation(int index);
    // Whether the card number box still holds what found the card shown; the
    // clerk is told otherwise, and nothing runs on either card.
    bool boxHoldsShownCard();
    void doCardOperation(int index);
    // Updates the card and, at a branch sharing cards, head office's copy of
    // it (QelMCardManage::SaveCardStatusChange); a failure is told.
    bool updateCardRecord(const std::shared_ptr<lumo::Dictionary>& update);
    bool changeCard(const std::string& newNumber, const std::string& newType);
    void attachCardNameList();
    // The focus back in the card number after what the desk told the clerk
    // (a refusal, an operation's outcome): the list is attached, not shown.
    void backToCardNumber();
    void showCardPicker();
    void rowText(int row, std::string& text);

    // The operations, each with its own refusals and question.
    void reportLoss(int32_t status, const std::shared_ptr<lumo::Dictionary>& update);
    void restoreCard(int32_t status, const std::shared_ptr<lumo::Dictionary>& update);
    void extendCard(const std::shared_ptr<lumo::Dictionary>& update);
    void changeForNewCard(int32_t status);
    void voidCard(int32_t status, const std::shared_ptr<lumo::Dictionary>& update);
    void setPassword(const std::shared_ptr<lumo::Dictionary>& update);
    void succeeded(const std::string& message);
    // Sends what waits for head office and shows how many changes wait.
    void sendWaitingChanges();

    std::shared_ptr<lumo::Dictionary> m_dicCard;
    automation::Variant m_vCardID;
    // What the card number box held when the card shown was found.
    std::string m_sFoundBy;
    automation::Variant m_vCardType;
    int16_t m_iOperation = 0;
    int32_t m_lTaskHandle = 0;
    // The operation being run landed: the card leaves the page before it is read again.
    bool m_bLanded = false;
    automation::ObjectPtr m_oNameList;
    bool m_bListQuiet = false;  // the focus comes back by the desk's doing: the list stays closed
};

}  // namespace QelCardManage
