#include "frmMemberConfig.h"

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/ConfigMaintain.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/SqlText.h"
#include "SaveOutcome.h"
#include "automation/ErrorTrap.h"
#include "host/FailureCauses.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/RecordAsRead.h"
#include "host/TextColumns.h"
#include "lumo/Dictionary.h"
#include "ui/FormLayout.h"
#include "ui/Keyboard.h"
#include "ui/Types.h"
#include "vb/Numbers.h"
#include "vb/ScaledDecimal.h"

namespace QelCardManage {

namespace {

using QelMCardManage::SqlString;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kReadFailed = "会员设置读取失败，不能保存，请关闭窗口后重新打开！";

// The number a stored text begins with (0 for none).
double leadingNumber(const std::string& text) { return vb::Val(text); }

std::shared_ptr<QelMCardManage::ConfigMaintain> configTier() {
    auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::ConfigMaintain>("QelMCardManage.ConfigMaintain");
    if (!tier) automation::raise(automation::err::ObjectNotSet, "frmMemberConfig");
    return tier;
}

}  // namespace

frmMemberConfig::frmMemberConfig() : Form("frmMemberConfig") {
    using K = Kind;
    settings_ = {
        {"MCType", K::List, &cmbMCType},
        {"SVCType", K::List, &cmbSVCType},
        {"CardNumProfix", K::Text, &txtCardNumProfix},
        {"CardNumSuffix", K::Text, &txtCardNumSuffix},
        {"GoodsPointWork", K::Check, &chkGoodsPointWork},
        {"CoverCardNum", K::Check, &chkCoverCardNum},
        {"PrintCardNum", K::Check, &chkPrintCardNum},
        {"UptMemMsgDirect", K::Check, &chkUptMemMsgDirect},
        {"PrintMemName", K::Check, &chkPrintMemName},
        {"BranchShareMem", K::Check, &chkBranchShareMem},
        {"ManPointRuleIndep", K::Check, &chkManPointRuleIndep},
        {"SetVipGiftAtZb", K::Check, &ChkSetVipGift},
        {"SVCardShareType", K::Option, &optShare0},
        {"LeaveAmount", K::Amount, &fltLeaveAmount},
        {"DailyAmtLimit", K::Amount, &fltDailyAmtLimit},
        {"MaxFillAmount", K::Amount, &fltMaxFillAmount},
        {"MothlyAmtLimit", K::Amount, &fltMothlyAmtLimit},
        {"AllowFillPlusAmt", K::Check, &chkAllowFillPlusAmt},
        {"PrintCardShowNum", K::Check, &chkPrintCardShowNum},
        {"InputPSWOverLim", K::Check, &chkInputPSWOverLim},
        {"LimitAmount", K::Amount, &fltLimitAmount},
    };
    setCaption("会员设置");
    setKeyPreview(true);
    SSTabConfig.setTabs(2);
    SSTabConfig.setTabCaption(0, "基本设置");
    SSTabConfig.setTabCaption(1, "储值设置");
    lblCpt0.setCaption("使用范围");
    lblCpt1.setCaption("业务设置");
    lblCpt2.setCaption("读卡器设置");
    lblCpt3.setCaption("业务设置");
    optShare0.setCaption("限发卡店使用，各分店独立管理会员，且会员信息不共享。");
    optShare1.setCaption("各分店通用，会员信息由总部统一维护，且使用储值功能时必须实时联网。");
    chkGoodsPointWork.setCaption("商品积分设置是否有效");
    chkCoverCardNum.setCaption("刷会员卡时掩盖卡号");
    chkPrintCardNum.setCaption("会员前台消费打印卡号信息");
    chkUptMemMsgDirect.setCaption("分店上传会员信息时即时更新会员档案");
    chkPrintMemName.setCaption("会员前台消费打印会员姓名");
    chkBranchShareMem.setCaption("会员在各分店通用");
    chkManPointRuleIndep.setCaption("门店自行管理会员类别积分规则");
    ChkSetVipGift.setCaption("礼品设置由总部统一维护");
    chkAllowFillPlusAmt.setCaption("储值卡充值金额允许为负");
    chkPrintCardShowNum.setCaption("POS消费时储值卡消费打印卡面号码");
    chkInputPSWOverLim.setCaption("储值卡消费金额超过");
    // The box inside that sentence has no label of its own to be named by.
    fltLimitAmount.setFieldName("需要输入密码的消费金额");
    cmdSave.setCaption("确定(&s)");
    cmdExit.setCaption("退出(&x)");
    const std::pair<ui::Label*, const char*> texts[] = {
        {&lblCardNumProfix, "读卡器前缀"},
        {&lblCardNumSuffix, "读卡器后缀"},
        {&lblMCType, "会员卡类型*"},
        {&lblSVCType, "储值卡类型"},
        {&lblLeaveAmount, "储值卡保底金额"},
        {&lblDailyAmtLimit, "每日限额"},
        {&lblMaxFillAmount, "储值卡最大充值金额"},
        {&lblMothlyAmtLimit, "每月限额"},
        {&lblYuan0, "元"},
        {&lblYuan1, "元"},
        {&lblYuan2, "元"},
        {&lblYuan3, "元"},
        {&lblLimitAmount, "时需要输入密码"},
    };
    for (const auto& [label, text] : texts) label->setCaption(text);
    layOut();

    onLoad([this] { formLoad(); });
    for (const auto& s : settings_) {
        if (s.kind == Kind::Text || s.kind == Kind::Amount) s.control->onChange([this] { markConfigChanged(); });
        else s.control->onClick([this] { markConfigChanged(); });
    }
    optShare1.onClick([this] { markConfigChanged(); });
    chkInputPSWOverLim.onClick([this] { fltLimitAmount.setEnabled(chkInputPSWOverLim.value() == 1); });
    SSTabConfig.onClick([this] { pageChanged(); });
    onKeyDown([this](int& keyCode, int shift) {
        if (keyCode == ui::key::Tab && (shift & ui::vbCtrlMask)) {
            keyCode = 0;
            SSTabConfig.setTab(SSTabConfig.tab() + 1 < SSTabConfig.tabs() ? SSTabConfig.tab() + 1 : 0);
        }
    });
    onKeyPress([](int& ascii) {
        if (ascii == ui::key::Return) ui::SendKeys("{TAB}");
    });
    cmdSave.onClick([this] {
        if (checkAmountLimits()) saveConfig();
    });
    cmdExit.onClick([this] { unload(); });
    // Settings changed and not saved are asked about before any road closes
    // the window (退出, q, the close box): a save that fails keeps the window
    // open with what was typed.
    guardTypedWork({
        .holds = [this] { return changed_; },
        .save = [this] { return checkAmountLimits() && saveConfig(); },
        .drop = [this] { changed_ = false; },
    });
    onUnload([this](bool&) { config_ = nullptr; });
}

// Each group a frame under its title: the sharing of cards (kept hidden, the
// frame stays as an empty group), the card readers in one row and the
// business checks on the first page; the stored-value limits, each amount
// with its unit, on the second.
void frmMemberConfig::layOut() {
    constexpr int AmountWidth = 1200, TitleWidth = 1800;
    ui::FormLayout()
        .pages(SSTabConfig,
               {[this](ui::FormLayout& page) {
                    page.group(frmContainer0, [this](ui::FormLayout& g) {
                        g.field(lblCpt0, TitleWidth).field(optShare0).field(optShare1);
                    });
                    page.group(frmContainer2, [this](ui::FormLayout& g) {
                        g.field(lblCpt2, TitleWidth).fields(4);
                        g.field(lblCardNumProfix, txtCardNumProfix, AmountWidth);
                        g.field(lblCardNumSuffix, txtCardNumSuffix, AmountWidth);
                        g.field(lblMCType, cmbMCType, AmountWidth).field(lblSVCType, cmbSVCType, AmountWidth);
                    });
                    page.group(frmContainer3, [this](ui::FormLayout& g) {
                        g.field(lblCpt3, TitleWidth).fields(2);
                        for (ui::Control* c : std::initializer_list<ui::Control*>{
                                 &chkGoodsPointWork, &chkCoverCardNum, &chkPrintCardNum, &chkUptMemMsgDirect,
                                 &chkPrintMemName, &chkBranchShareMem, &chkManPointRuleIndep, &ChkSetVipGift})
                            g.field(*c);
                    });
                },
                [this](ui::FormLayout& page) {
                    page.group(frmContainer1, [this](ui::FormLayout& g) {
                        g.field(lblCpt1, TitleWidth).fields(2);
                        g.field(lblLeaveAmount, fltLeaveAmount, AmountWidth).beside(lblYuan0);
                        g.field(lblDailyAmtLimit, fltDailyAmtLimit, AmountWidth).beside(lblYuan1);
                        g.field(lblMaxFillAmount, fltMaxFillAmount, AmountWidth).beside(lblYuan2);
                        g.field(lblMothlyAmtLimit, fltMothlyAmtLimit, AmountWidth).beside(lblYuan3);
                        g.fields(1).field(chkAllowFillPlusAmt);
                        g.field(chkInputPSWOverLim).beside(fltLimitAmount, AmountWidth).beside(lblLimitAmount);
                        g.field(chkPrintCardShowNum);
                    });
                }})
        .buttons({&cmdSave, &cmdExit})
        .applyTo(*this);
}

void frmMemberConfig::formLoad() {
    filling_ = true;
    initConfigControls();
    readFailed_ = !readConfig();
    // The readers' texts are stored as the settings' values (their column
    // is known once the settings' tier has the login's connection).
    for (ui::TextBox* box : {&txtCardNumProfix, &txtCardNumSuffix})
        host::limitToColumn(*box, "t_SystemProfile", "FValue");
    // Values a sharing branch must keep stand where nothing could be read;
    // the controls are locked after the stored values are shown.
    forceBranchValues();
    showConfig();
    applyBranchLocks();
    // A save writes what differs from this: never a setting the clerk left
    // alone, which another clerk may have changed meanwhile.
    shown_.clear();
    for (const auto& s : settings_) shown_[s.key] = writtenValue(s);
    filling_ = false;
    cmdSave.setEnabled(false);
    cmlISIC.apply(*this);
}

void frmMemberConfig::initConfigControls() {
    for (ui::ComboBox* list : {&cmbMCType, &cmbSVCType}) {
        // A kind of card is one of the list's: nothing else can be typed.
        list->setStyle(2);
        list->clear();
        list->addItem("条码卡");
        list->addItem("磁卡");
    }
    // No more than the top-up and its limits count to the cent.
    for (ui::Float3D* box :
         {&fltLeaveAmount, &fltDailyAmtLimit, &fltMaxFillAmount, &fltMothlyAmtLimit, &fltLimitAmount}) {
        box->setDecimalPlaces(2);
        box->setMax(static_cast<double>(QelMCardManage::kMostHundredths) / 100);
        host::bindToColumn(*box, "t_SystemProfile", "FValue", host::ColumnBox::Kind::Number);
    }
    ChkSetVipGift.setVisible(false);
    lblCpt0.setVisible(false);
    optShare0.setVisible(false);
    optShare1.setVisible(false);
}

bool frmMemberConfig::readConfig() {
    config_ = nullptr;
    try {
        automation::Err().clear();
        config_ = configTier()->getConfigInfo("VIP");
    } catch (...) {
        // Told below by its cause, from Err.
        automation::DropError(automation::Dropped::FailureValue);
    }
    if (config_) return true;
    // What the window shows then is no setting of the shop's: said at once,
    // by its cause, not only when a save is refused.
    host::NoticeGlobal::instance()->showError(
        automation::Variant(std::string(kReadFailed) + kCrLf + host::causeAndDetail(automation::Err().save())),
        automation::Variant());
    automation::Err().clear();
    return false;
}

void frmMemberConfig::forceBranchValues() {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) return;
    chkPrintCardNum.setValue(1);
    chkPrintMemName.setValue(1);
    chkCoverCardNum.setValue(0);
}

void frmMemberConfig::applyBranchLocks() {
    if (QelMCardManage::SharesCardsWithHeadOffice()) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &cmbMCType, &cmbSVCType, &txtCardNumProfix, &txtCardNumSuffix, &fltLeaveAmount, &fltDailyAmtLimit,
                 &fltMaxFillAmount, &fltMothlyAmtLimit, &fltLimitAmount, &chkAllowFillPlusAmt, &chkInputPSWOverLim,
                 &chkPrintCardShowNum})
            c->setEnabled(false);
    }
    if (QelMCardManage::IsBranch() || !QelMCardManage::IsCardShareType()) ChkSetVipGift.setEnabled(false);
}

void frmMemberConfig::showValue(const Setting& setting, const std::string& stored) {
    switch (setting.kind) {
        case Kind::List: {
            auto& list = static_cast<ui::ComboBox&>(*setting.control);
            const double position = leadingNumber(stored);
            list.setListIndex(position == 0 || position == 1 ? static_cast<int>(position) : -1);
            break;
        }
        case Kind::Text: static_cast<ui::TextBox&>(*setting.control).setText(stored); break;
        case Kind::Check:
            static_cast<ui::CheckBox&>(*setting.control).setValue(leadingNumber(stored) == 1 ? 1 : 0);
            break;
        case Kind::Option: (static_cast<int>(leadingNumber(stored)) == 1 ? optShare1 : optShare0).setValue(true); break;
        case Kind::Amount: static_cast<ui::Float3D&>(*setting.control).setText(stored); break;
    }
}

bool frmMemberConfig::showConfig() {
    if (!config_) return false;
    for (const auto& s : settings_) {
        const automation::Variant value = config_->item(s.key);
        showValue(s, value.textOrEmpty());
    }
    fltLimitAmount.setEnabled(chkInputPSWOverLim.value() == 1);
    return true;
}

std::string frmMemberConfig::writtenValue(const Setting& setting) const {
    switch (setting.kind) {
        case Kind::List: return std::to_string(static_cast<ui::ComboBox&>(*setting.control).listIndex());
        case Kind::Text: return static_cast<ui::TextBox&>(*setting.control).text();
        case Kind::Check: return static_cast<ui::CheckBox&>(*setting.control).value() == 1 ? "1" : "0";
        case Kind::Option: return optShare0.value() ? "0" : "1";
        case Kind::Amount: return static_cast<ui::Float3D&>(*setting.control).text();
    }
    return {};
}

std::vector<const frmMemberConfig::Setting*> frmMemberConfig::changedSettings() const {
    std::vector<const Setting*> changed;
    for (const auto& s : settings_) {
        const auto shown = shown_.find(s.key);
        if (shown == shown_.end() || shown->second != writtenValue(s)) changed.push_back(&s);
    }
    return changed;
}

std::shared_ptr<lumo::Dictionary> frmMemberConfig::changedAsRead(const std::vector<const Setting*>& changed) const {
    auto asRead = lumo::Dictionary::create();
    for (const Setting* s : changed) {
        const automation::Variant* read = config_ ? config_->find(s->key) : nullptr;
        asRead->setItem(s->key, read ? automation::Variant(read->textOrEmpty()) : automation::Variant::null());
    }
    return asRead;
}

std::string frmMemberConfig::buildUpdateBatch() const {
    std::string batch;
    for (const Setting* s : changedSettings()) {
        const std::string key = SqlString(s->key);
        const std::string value = SqlString(writtenValue(*s));
        // A setting whose row is missing is added, so that no setting is lost silently.
        batch += "IF EXISTS (SELECT 1 FROM t_systemprofile WHERE (FCategory = 'VIP') AND (FKey = " + key + ")) " +
                 "UPDATE t_systemprofile SET FValue = " + value + " WHERE (FCategory = 'VIP') AND (FKey = " + key +
                 ") ELSE INSERT INTO t_systemprofile (FCategory, FKey, FValue) VALUES ('VIP', " + key + ", " + value +
                 ")" + kCrLf;
    }
    return batch;
}

bool frmMemberConfig::checkAmountLimits() {
    // Compared in whole cents, as the boxes show them.
    const auto cents = [](const ui::Float3D& box) { return vb::scaledDecimal(box.text(), 2).value_or(0); };
    // The top-up reads a limit below 0 as no limit at all.
    if (cents(fltMaxFillAmount) < 0) {
        host::NoticeGlobal::instance()->showNotice("储值卡最大充值金额不能小于0（0表示不限制）！");
        SSTabConfig.setTab(1);
        fltMaxFillAmount.setFocus();
        return false;
    }
    if (cents(fltDailyAmtLimit) > cents(fltMothlyAmtLimit)) {
        host::NoticeGlobal::instance()->showNotice("储值卡每月消费限额需大于每日消费限额！");
        SSTabConfig.setTab(1);
        fltMothlyAmtLimit.setFocus();
        return false;
    }
    return true;
}

bool frmMemberConfig::saveConfig() {
    if (readFailed_) {
        // The controls hold no stored values: saving them would blank every setting.
        host::NoticeGlobal::instance()->showNotice(kReadFailed);
        return false;
    }
    const auto changed = changedSettings();
    if (!changed.empty()) {
        try {
            automation::Variant batch(buildUpdateBatch());
            configTier()->saveConfigInfo(batch, automation::Variant(changedAsRead(changed)));
        } catch (...) {
            // What was typed stays, and so does the mark that asks before closing.
            automation::TrapError();
            tellSaveFailure();
            return false;
        }
        // What was written is what a later save of this window compares.
        for (const Setting* s : changed) {
            const std::string written = writtenValue(*s);
            shown_[s->key] = written;
            if (config_) config_->setItem(s->key, automation::Variant(written));
        }
        // The window stays open: the save says it stood.
        TellSaved();
    }
    cmdSave.setEnabled(false);
    changed_ = false;
    return true;
}

void frmMemberConfig::tellSaveFailure() {
    auto notice = host::NoticeGlobal::instance();
    if (automation::Err().number() == host::RecordChangedError) notice->showNotice(host::RecordChangedText);
    else notice->showError(automation::Variant(), automation::Variant());
}

void frmMemberConfig::markConfigChanged() {
    if (filling_) return;
    changed_ = true;
    cmdSave.setEnabled(true);
}

void frmMemberConfig::pageChanged() {
    if (QelMCardManage::SharesCardsWithHeadOffice()) return;
    try {
        if (SSTabConfig.tab() == 0) cmbMCType.setFocus();
        else fltLeaveAmount.setFocus();
    } catch (...) {
        automation::DropError(automation::Dropped::Look);
    }
}

}  // namespace QelCardManage
