#pragma once
// Batch card making "批量制卡": a run of new cards from one number rule
// (prefix, start number, step, count, excluded digits, random digits, EAN
// check digit), all with the card type, status, validity, opening points,
// opening stored value, use limit and password entered here. Each card's
// existence checks and its insert are one write; a run ended early still
// says how many cards it made.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/IntText3D.h"
#include "ui/Label.h"
#include "ui/OptionButton.h"
#include "ui/SkinControl.h"
#include "ui/TextBox.h"

namespace QelMCBaseData {

class frmBatchMakeCard : public ui::Form {
public:
    frmBatchMakeCard();

    bool validateRule();
    // Cards made by the last run.
    int madeCards() const { return made_; }
    void setRandomTries(int tries) { randomTries_ = tries; }

    ui::InputTool& card(int i) { return *iptCard_[static_cast<size_t>(i)]; }
    ui::IntText3D& IntCardCount = add<ui::IntText3D>("IntCardCount");
    ui::IntText3D& IntStep = add<ui::IntText3D>("IntStep");
    ui::OptionButton& optSame = add<ui::OptionButton>("optCardNum", 0);
    ui::OptionButton& optRandom = add<ui::OptionButton>("optCardNum", 1);
    ui::IntText3D& IntRandomLen = add<ui::IntText3D>("IntRandomLen");
    ui::CheckBox& chkCardNumExp = add<ui::CheckBox>("chkCardNumExp");
    ui::TextBox& IntExpNum = add<ui::TextBox>("IntExpNum");
    ui::CheckBox& chkEANCheck = add<ui::CheckBox>("chkEANCheck");
    ui::Label& lable1 = add<ui::Label>("lable1");
    ui::TextBox& txtPwd = add<ui::TextBox>("txtPwd");
    // The texts around the count, the step and the card-number rules.
    ui::Label& lblCardCount = add<ui::Label>("lblCardCount");
    ui::Label& lblStep = add<ui::Label>("lblStep");
    ui::Label& lblRandomLen = add<ui::Label>("lblRandomLen");
    ui::Label& lblExpNum = add<ui::Label>("lblExpNum");
    ui::Label& lblExpNote = add<ui::Label>("lblExpNote");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    enum class Outcome { Made, FaceTaken, NumberTaken, NoFreeNumber, TooLong, TypeGone };

    void initInputs();
    void makeCards();
    // One card of the run: its checks and its insert in one write.
    Outcome makeCard(automation::Object& tier, const std::string& face, std::string& number);
    std::string appendRandomDigits(const std::string& face);
    void openCardTypeLookup();
    void cardTypeChanged();
    void cardTypeLeft();
    void resetForNewType();
    void applyFlags();
    void attachCardTypeList();
    void nameReturned(std::span<automation::Variant> args);
    bool fail(const std::string& message, ui::Control* focus);

    std::vector<ui::InputTool*> iptCard_;
    bool savingFlag_ = false;
    bool accFlag_ = false;
    std::string lastTypeId_;
    // Why the card type chosen can take no card (TypeGone), told after the write.
    std::string typeGone_;
    int made_ = 0;
    int randomTries_ = 100;
    automation::ObjectPtr nameList_;  // the pop-up name list of the card-type box, made on first use
};

}  // namespace QelMCBaseData
