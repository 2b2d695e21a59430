#pragma once
// The member settings window: the 21 "VIP" settings of t_systemprofile
// (card readers, front desk, branches, stored-value limits), read at once.
// A save writes, as one batch, only the settings the clerk changed, and
// only over the values the window read: a setting another clerk changed
// since is refused ("记录已被其他用户修改，请重新读取！"), and so is every
// failure told by its cause; either way the window keeps what was typed and
// still asks before it closes. At a branch that shares stored-value cards
// with head office the reader and stored-value settings are locked.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/Float3D.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/OptionButton.h"
#include "ui/SSTab.h"
#include "ui/SkinControl.h"
#include "ui/TextBox.h"

namespace lumo {
class Dictionary;
}

namespace QelCardManage {

class frmMemberConfig : public ui::Form {
public:
    frmMemberConfig();

    // How a setting's control shows its stored text and writes it back.
    enum class Kind { List, Text, Check, Option, Amount };
    struct Setting {
        const char* key;
        Kind kind;
        ui::Control* control;
    };
    // The 21 settings in the order the save writes them.
    const std::vector<Setting>& settings() const { return settings_; }
    // The save's batch: one statement per setting changed since the window
    // read the settings (or saved them last), each followed by CR LF.
    std::string buildUpdateBatch() const;

    ui::SSTab& SSTabConfig = add<ui::SSTab>("SSTabConfig");
    ui::Frame& frmContainer0 = add<ui::Frame>("frmContainer", 0);
    ui::Frame& frmContainer1 = add<ui::Frame>("frmContainer", 1);
    ui::Frame& frmContainer2 = add<ui::Frame>("frmContainer", 2);
    ui::Frame& frmContainer3 = add<ui::Frame>("frmContainer", 3);
    ui::Label& lblCpt0 = add<ui::Label>("lblCpt", 0);
    ui::Label& lblCpt1 = add<ui::Label>("lblCpt", 1);
    ui::Label& lblCpt2 = add<ui::Label>("lblCpt", 2);
    ui::Label& lblCpt3 = add<ui::Label>("lblCpt", 3);
    ui::ComboBox& cmbMCType = add<ui::ComboBox>("cmbMCType");
    ui::ComboBox& cmbSVCType = add<ui::ComboBox>("cmbSVCType");
    ui::TextBox& txtCardNumProfix = add<ui::TextBox>("txtCardNumProfix");
    ui::TextBox& txtCardNumSuffix = add<ui::TextBox>("txtCardNumSuffix");
    ui::CheckBox& chkGoodsPointWork = add<ui::CheckBox>("chkGoodsPointWork");
    ui::CheckBox& chkCoverCardNum = add<ui::CheckBox>("chkCoverCardNum");
    ui::CheckBox& chkPrintCardNum = add<ui::CheckBox>("chkPrintCardNum");
    ui::CheckBox& chkUptMemMsgDirect = add<ui::CheckBox>("chkUptMemMsgDirect");
    ui::CheckBox& chkPrintMemName = add<ui::CheckBox>("chkPrintMemName");
    ui::CheckBox& chkBranchShareMem = add<ui::CheckBox>("chkBranchShareMem");
    ui::CheckBox& chkManPointRuleIndep = add<ui::CheckBox>("chkManPointRuleIndep");
    ui::CheckBox& ChkSetVipGift = add<ui::CheckBox>("ChkSetVipGift");
    ui::OptionButton& optShare0 = add<ui::OptionButton>("optSVCardShareType", 0);
    ui::OptionButton& optShare1 = add<ui::OptionButton>("optSVCardShareType", 1);
    ui::Float3D& fltLeaveAmount = add<ui::Float3D>("fltLeaveAmount");
    ui::Float3D& fltDailyAmtLimit = add<ui::Float3D>("fltDailyAmtLimit");
    ui::Float3D& fltMaxFillAmount = add<ui::Float3D>("fltMaxFillAmount");
    ui::Float3D& fltMothlyAmtLimit = add<ui::Float3D>("fltMothlyAmtLimit");
    ui::CheckBox& chkAllowFillPlusAmt = add<ui::CheckBox>("chkAllowFillPlusAmt");
    ui::CheckBox& chkPrintCardShowNum = add<ui::CheckBox>("chkPrintCardShowNum");
    ui::CheckBox& chkInputPSWOverLim = add<ui::CheckBox>("chkInputPSWOverLim");
    ui::Float3D& fltLimitAmount = add<ui::Float3D>("fltLimitAmount");
    // The texts around the boxes: their captions and units.
    ui::Label& lblCardNumProfix = add<ui::Label>("lblCardNumProfix");
    ui::Label& lblCardNumSuffix = add<ui::Label>("lblCardNumSuffix");
    ui::Label& lblMCType = add<ui::Label>("lblMCType");
    ui::Label& lblSVCType = add<ui::Label>("lblSVCType");
    ui::Label& lblLeaveAmount = add<ui::Label>("lblLeaveAmount");
    ui::Label& lblDailyAmtLimit = add<ui::Label>("lblDailyAmtLimit");
    ui::Label& lblMaxFillAmount = add<ui::Label>("lblMaxFillAmount");
    ui::Label& lblMothlyAmtLimit = add<ui::Label>("lblMothlyAmtLimit");
    ui::Label& lblYuan0 = add<ui::Label>("lblYuan", 0);
    ui::Label& lblYuan1 = add<ui::Label>("lblYuan", 1);
    ui::Label& lblYuan2 = add<ui::Label>("lblYuan", 2);
    ui::Label& lblYuan3 = add<ui::Label>("lblYuan", 3);
    ui::Label& lblLimitAmount = add<ui::Label>("lblLimitAmount");
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave");
    ui::CommandButton& cmdExit = add<ui::CommandButton>("cmdExit");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    void layOut();
    void formLoad();
    void initConfigControls();
    bool readConfig();
    void forceBranchValues();
    void applyBranchLocks();
    bool showConfig();
    bool checkAmountLimits();
    bool saveConfig();
    void markConfigChanged();
    void pageChanged();

    std::string writtenValue(const Setting& setting) const;
    void showValue(const Setting& setting, const std::string& stored);
    // The settings whose value differs from the one shown when they were read.
    std::vector<const Setting*> changedSettings() const;
    // Those settings' values as read, by key: "" for Null, Null when not stored.
    std::shared_ptr<lumo::Dictionary> changedAsRead(const std::vector<const Setting*>& changed) const;
    void tellSaveFailure();

    std::vector<Setting> settings_;
    // The settings as read (FKey to FValue), and as they were written last.
    std::shared_ptr<lumo::Dictionary> config_;
    // What each setting's control gave when it showed the value read.
    std::map<std::string, std::string> shown_;
    bool changed_ = false;
    bool filling_ = false;
    bool readFailed_ = false;
};

}  // namespace QelCardManage
