#include "frmBatchMakeCard.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include "FormValues.h"

#include "CardNumberRule.h"
#include "CardValidity.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardList.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "QelMCBaseData/TypedRecord.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "WriteUnit.h"
#include "ZarGLNameListLib2/AttachNameList.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/StopRequest.h"
#include "host/DataSourceGlobal.h"
#include "host/FailureCauses.h"
#include "host/LookupSource.h"
#include "host/TextColumns.h"
#include "host/TypedReferences.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/Keyboard.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Random.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

using QelMCardManage::SqlString;

enum Box { Target, CardType, Status, From, To, Prefix, Start, Points, Amount, UseLimit };

std::string statusEntry(const std::string& name, const std::string& code) {
    std::string entry = name;
    for (int n = columnsOf(name); n < 31; ++n) entry += ' ';
    return entry + "|" + code;
}

std::string dateText(automation::Date d) { return vb::Format(automation::Variant(d), "yyyy-mm-dd"); }

bool digitsOnly(int key) { return key >= '0' && key <= '9'; }
bool letter(int key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }

bool exists(automation::Object& tier, const char* column, const std::string& value) {
    automation::Variant answer = tier.call("ExistCheck", column, value);
    return answer.isObject() && answer.toObject()->get("ReturnOK").toBool();
}

// The card number column's width.
constexpr size_t kLongestCardNumber = 20;
// Face numbers skipped one after another for an excluded digit before a run gives up.
constexpr int64_t kMostSkippedInARow = 100000;

bool askYesNo(const std::string& text) {
    return ui::MsgBox(text, ui::vbYesNo + ui::vbInformation, "信息提示") == ui::vbYes;
}

// The run's outcome, with the numbers it passed over because a card had them
// already (a run started again after one that was broken off), and, for a
// run that stopped short, how many of those asked for were not made.
std::string madeText(bool finished, int made, int64_t skipped, int64_t asked = 0) {
    std::string text =
        std::string(finished ? "制卡成功" : "制卡中止") + ",共生成了" + std::to_string(made) + "张会员卡";
    if (skipped > 0) text += ",跳过了" + std::to_string(skipped) + "个已存在的卡号";
    if (!finished && asked > made) text += ",还有" + std::to_string(asked - made) + "张没有生成";
    return text;
}

bool lettersAndDigitsOnly(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return digitsOnly(c) || letter(c); });
}

}  // namespace

frmBatchMakeCard::frmBatchMakeCard() : Form("frmBatchMakeCard") {
    setCaption("批量制卡");
    setKeyPreview(true);
    setStartUpPosition(ui::vbStartUpScreen);
    const char* captions[] = {"发卡对象", "卡 类 别*", "卡 状 态*", "有效期从", "到",
                              "前 缀",    "开始号*",   "初始积分",  "初始金额", "限用次数"};
    const int kinds[] = {1, 1, 8, 0, 0, 1, 1, 2, 2, 3};
    for (int i = 0; i <= 9; ++i) {
        auto& b = add<ui::InputTool>("iptCard", i);
        iptCard_.push_back(&b);
        b.setCaption(captions[i]);
        b.setInputKind(kinds[i]);
    }
    card(Target).setVisible(false);
    card(CardType).setPopButton(true);
    card(Prefix).setMaxLength(20);
    card(Start).setMaxLength(20);
    for (int i : {Points, Amount}) {
        card(i).setFormat("0.00");
        card(i).setMaxLength(10);
        card(i).setRange(0, 100000000);
        card(i).setText("0");
    }
    card(UseLimit).setRange(0, 999999);
    card(UseLimit).setFormat("999,999");
    card(UseLimit).setText("999999");
    IntCardCount.setMin(1);
    IntCardCount.setValue(1);
    IntStep.setMin(1);
    IntStep.setValue(1);
    IntRandomLen.setMin(1);
    IntRandomLen.setValue(1);
    optSame.setCaption("卡号等于卡面卡号");
    optRandom.setCaption("卡号等于卡面卡号加上");
    chkCardNumExp.setCaption("批量制卡时卡面卡号不生成包含数字");
    IntExpNum.setMaxLength(5);
    // The boxes inside a sentence have no label of their own to be named by
    // in the messages about what was typed.
    IntExpNum.setFieldName("不包含的数字");
    card(To).setFieldName("有效期到");
    IntRandomLen.setFieldName("随机数位数");
    chkEANCheck.setCaption("批量生成时卡号作EAN-13码校验（7位或12位码才能校验）");
    lable1.setCaption("初始密码");
    txtPwd.setPasswordChar("*");
    txtPwd.setMaxLength(6);
    cmdOK.setCaption("制卡(&N)");
    cmdCancel.setCaption("取消(&C)");
    lblCardCount.setCaption("数量：");
    lblStep.setCaption("步 长");
    lblRandomLen.setCaption("位随机数");
    lblExpNum.setCaption("的卡号");
    lblExpNote.setCaption("(不包含数字最多支持3个，用逗号分隔)");
    // The card's facts two to a row, then the card-number rules, each a
    // sentence of its option, its number and the words after it.
    constexpr int BoxWidth = 1800;
    ui::FormLayout()
        .fields(2)
        .field(card(CardType), BoxWidth)
        .field(card(Status), BoxWidth)
        .field(card(From), BoxWidth)
        .field(card(To), BoxWidth)
        .field(card(Prefix), BoxWidth)
        .field(card(Start), BoxWidth)
        .field(lblStep, IntStep, BoxWidth)
        .field(lblCardCount, IntCardCount, BoxWidth)
        .field(card(Points), BoxWidth)
        .field(card(Amount), BoxWidth)
        .field(card(UseLimit), BoxWidth)
        .field(lable1, txtPwd, BoxWidth)
        .fields(1)
        .field(optSame)
        .field(optRandom)
        .beside(IntRandomLen, 600)
        .beside(lblRandomLen)
        .field(chkCardNumExp)
        .beside(IntExpNum, 900)
        .beside(lblExpNum)
        .field(lblExpNote, 4500)
        .field(chkEANCheck)
        .buttons({&cmdOK, &cmdCancel})
        .applyTo(*this, 6135, 4485);

    onLoad([this] {
        initInputs();
        cmlISIC.apply(*this);
    });
    onKeyPress([](int& key) {
        if (key != 13) return;
        key = 0;
        ui::SendKeys("{TAB}");
    });
    optSame.onClick([this] { IntRandomLen.setEnabled(optRandom.value()); });
    optRandom.onClick([this] { IntRandomLen.setEnabled(optRandom.value()); });
    chkCardNumExp.onClick([this] { IntExpNum.setEnabled(chkCardNumExp.checked()); });
    card(Start).onKeyPress([](int& key) {
        if (!digitsOnly(key) && key != 8) key = 0;
    });
    card(Prefix).onKeyPress([](int& key) {
        if (!digitsOnly(key) && !letter(key) && key != 8) key = 0;
    });
    IntExpNum.onKeyPress([](int& key) {
        if (!digitsOnly(key) && key != ',' && key != 8) key = 0;
    });
    txtPwd.onKeyPress([](int& key) {
        if (!digitsOnly(key) && key != 8) key = 0;
    });
    card(CardType).onKeyDown([this](int& keyCode, int) {
        if (keyCode == 118) openCardTypeLookup();
    });
    card(CardType).on("ButtonClick", [this](std::span<automation::Variant>) { openCardTypeLookup(); });
    card(CardType).onGotFocus([this] {
        if (!card(CardType).text().empty()) lastTypeId_ = card(CardType).itemId();
        else attachCardTypeList();
    });
    // Editing the box lists the card types that match what is typed; the
    // typed text stays (the list follows it) until a type is picked.
    card(CardType).on("Notify", [this](std::span<automation::Variant>) {
        attachCardTypeList();
        try {
            if (nameList_) nameList_->call("ShowMyNameListWindow");
        } catch (const automation::AutomationError&) {
            // Typing, F7 and the lookup button work without the list.
            automation::DropError(automation::Dropped::Convenience);
        }
    });
    // A type typed and left is the type its number or name names, or refused naming the box.
    card(CardType).onValidate(
        [this](bool& cancel) { cancel = !TypedRecordTaken(card(CardType), *host::LookupSources::itemClass(51)); });
    host::bindToRecords(card(CardType), "会员卡类型");
    card(CardType).onLostFocus([this] { cardTypeLeft(); });
    for (int i = 0; i <= 9; ++i)
        card(i).onChange([this, i] {
            if (i == CardType) cardTypeChanged();
            if (i == From && vb::IsDate(automation::Variant(card(From).text()))) {
                automation::Date from = card(From).dateValue().toDate();
                card(To).setText(dateText(vb::DateAdd("yyyy", 1, from)));
                card(To).setMinDate(automation::Variant(from));
            }
            if (i == Prefix) card(Start).setMaxLength(20 - static_cast<int>(vb::Trim(card(Prefix).text()).size()));
            applyFlags();
        });
    card(Prefix).onLostFocus([this] {
        chkEANCheck.setEnabled(true);
        for (char c : vb::Trim(card(Prefix).text())) {
            if (c >= '0' && c <= '9') continue;
            chkEANCheck.setValue(0);
            chkEANCheck.setEnabled(false);
            break;
        }
    });
    cmdOK.onClick([this] {
        if (validateRule()) makeCards();
    });
    // 取消 refuses the batch: it waits on no box's check of what it holds.
    cmdCancel.setCausesValidation(false);
    cmdCancel.onClick([this] { unload(); });
}

void frmBatchMakeCard::initInputs() {
    for (auto* b : iptCard_) b->setDisplayStyle(2);
    // The boxes of dates and figures, by the columns each card is saved with.
    using ColumnKind = host::ColumnBox::Kind;
    const std::tuple<Box, const char*, ColumnKind> figures[] = {{From, "FVipStartDate", ColumnKind::Date},
                                                                {To, "FVipEndDate", ColumnKind::Date},
                                                                {Points, "FAccNum", ColumnKind::Number},
                                                                {UseLimit, "FUseNum", ColumnKind::Number}};
    for (const auto& [box, column, kind] : figures) host::bindToColumn(card(box), "T_Pos_VipRecord", column, kind);
    card(Status).clearList();
    card(Status).addItem(statusEntry("未使用", "9"));
    card(Status).addItem(statusEntry("正常", "0"));
    card(Status).setListIndex(0);
    automation::Date today = vb::DateValue(vb::Clock::instance().now());
    card(From).setMinDate(automation::Variant(today));
    card(To).setMinDate(automation::Variant(today));
    card(From).setText(dateText(today));
    card(To).setText(dateText(vb::DateAdd("yyyy", 1, today)));
    optSame.setValue(true);
    IntExpNum.setEnabled(false);
    IntRandomLen.setEnabled(optRandom.value());
}

void frmBatchMakeCard::attachCardTypeList() {
    ZarGLNameListLib2::attachNameList(
        nameList_, card(CardType), {51, "", true, 18, false}, [this](automation::Object& list) {
            list.events().connect("ReturnName", [this](std::span<automation::Variant> a) { nameReturned(a); });
        });
}

void frmBatchMakeCard::nameReturned(std::span<automation::Variant> args) {
    auto* b = dynamic_cast<ui::InputTool*>(activeControl());
    if (!b || !b->popButton() || args.size() < 3) return;
    b->setItemId(args[0].textOrEmpty());
    b->setItemNumber(args[1].textOrEmpty());
    b->setItemName(args[2].textOrEmpty());
    b->setText(args[2].textOrEmpty());
}

void frmBatchMakeCard::applyFlags() {
    txtPwd.setEnabled(savingFlag_);
    card(Amount).setEnabled(savingFlag_);
    card(Points).setEnabled(accFlag_);
}

void frmBatchMakeCard::resetForNewType() {
    if (card(CardType).itemId() == lastTypeId_) return;
    card(Points).setText("0");
    card(Amount).setText("0");
    txtPwd.setText("");
    lastTypeId_ = card(CardType).itemId();
}

void frmBatchMakeCard::openCardTypeLookup() {
    automation::ObjectPtr answer;
    try {
        answer = ShowItemLookup(51, card(CardType).text(), "");
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
        return;
    }
    if (!answer) return;
    if (answer->get("ReturnOK").toBool()) {
        auto rows = std::dynamic_pointer_cast<lumo::Vector>(answer->get("ReturnObject").toObject());
        auto type =
            rows && rows->count() > 0 ? std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject()) : nullptr;
        if (type) {
            auto& b = card(CardType);
            b.setItemNumber(vb::RTrim(type->item("FTypeId").textOrEmpty()));
            b.setItemName(vb::RTrim(type->item("type_name").textOrEmpty()));
            b.setItemId(type->item("FTypeId").textOrEmpty());
            b.setText(type->item("type_name").textOrEmpty());
            card(UseLimit).setText(type->item("FLimiteCount").textOrEmpty());
            savingFlag_ = vb::Val(type->item("FSavingFlag").textOrEmpty()) == 1;
            accFlag_ = vb::Val(type->item("FAccFlag").textOrEmpty()) == 1;
        }
    }
    resetForNewType();
    applyFlags();
}

void frmBatchMakeCard::cardTypeChanged() {
    try {
        auto rows = QelMCardManage::ExecMCQuery(
            "select * from T_Pos_VipType where FTypeId=" + SqlString(card(CardType).itemId()) + " ");
        if (rows && !rows->eof()) {
            savingFlag_ = vb::Val(rows->value("FSavingFlag").textOrEmpty()) != 0;
            accFlag_ = vb::Val(rows->value("FAccFlag").textOrEmpty()) != 0;
            card(UseLimit).setText(rows->value("FLimiteCount").textOrEmpty());
        }
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
    }
    resetForNewType();
}

void frmBatchMakeCard::cardTypeLeft() {
    auto& b = card(CardType);
    if (b.text() == vb::Trim(b.itemName())) return;
    if (vb::Trim(b.text()).empty()) {
        b.setItemId("0");
        b.setItemNumber("");
        b.setItemName("");
    }
    b.setText(vb::RTrim(b.itemName()));
    try {
        auto rows = QelMCardManage::ExecMCQuery(
            "Select FTypeID,Type_Name As FType_Name,FSavingFlag,FAccFlag from T_Pos_VipType Where FTypeId=" +
            SqlString(b.itemId()) + " ");
        if (rows && !rows->eof()) {
            savingFlag_ = vb::Val(rows->value("FSavingFlag").textOrEmpty()) != 0;
            accFlag_ = vb::Val(rows->value("FAccFlag").textOrEmpty()) != 0;
        }
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
    }
    applyFlags();
}

bool frmBatchMakeCard::fail(const std::string& message, ui::Control* focus) {
    ZarVBF::XWF::global().alert(message);
    if (focus && focus->visible() && focus->enabled()) focus->setFocus();
    return false;
}

bool frmBatchMakeCard::validateRule() {
    if (IntStep.value() < 1) return fail("步长必须大于0！", &IntStep);
    if (IntCardCount.value() < 1) return fail("请先输入需要制卡的数量！", &IntCardCount);
    if (card(CardType).text().empty()) return fail("请录入卡类别！", &card(CardType));
    if (card(Start).text().empty()) return fail("开始号不能为空!", &card(Start));
    // The running number is counted on its digits: a letter in it would be
    // counted into as if it were one.
    const std::string start = card(Start).text();
    if (!std::all_of(start.begin(), start.end(), [](char c) { return digitsOnly(c); }))
        return fail("【开始号】只能是0到9的数字，“" + start + "”不行！", &card(Start));
    if (!lettersAndDigitsOnly(vb::Trim(card(Prefix).text())))
        return fail("【前缀】只能是字母和数字，“" + card(Prefix).text() + "”不行！", &card(Prefix));
    if (auto refused = validityRefusal(card(From).text(), card(To).text())) return fail(*refused, &card(To));
    if (savingFlag_ && !txtPwd.text().empty() && txtPwd.text().size() != 6) return fail("密码必须是6位！", &txtPwd);
    if (chkCardNumExp.checked()) {
        if (IntExpNum.text().empty()) return fail("请输入不包含的数字!", &IntExpNum);
        auto items = excludedDigits(IntExpNum.text());
        if (!items) return fail("格式错误，只支持从0到9的整数，请重新输入!", &IntExpNum);
        for (const auto& item : *items)
            if (card(Prefix).text().find(item) != std::string::npos)
                return fail("前缀中不能包含" + item + "，请修改!", &card(Prefix));
    }
    const int randomDigits = optRandom.value() ? static_cast<int>(IntRandomLen.value()) : 0;
    if (ruleLength(card(Prefix).text(), card(Start).text(), static_cast<int64_t>(IntCardCount.value()),
                   static_cast<int64_t>(IntStep.value()), randomDigits, chkEANCheck.checked()) > 20)
        return fail("会员卡号支持最长20位，您设置的规则超出最长卡位限制，请更改卡号生成规则后再试。！", nullptr);
    return true;
}

std::string frmBatchMakeCard::appendRandomDigits(const std::string& face) {
    if (!optRandom.value()) return face;
    std::string number = face;
    for (int i = 0; i < static_cast<int>(IntRandomLen.value()); ++i)
        number += static_cast<char>('0' + std::lround(9.0 * vb::Rnd()));
    return number;
}

frmBatchMakeCard::Outcome frmBatchMakeCard::makeCard(automation::Object& tier, const std::string& face,
                                                     std::string& number) {
    // The checks and the insert are one write, so that two runs at once
    // never make one number twice.
    WriteUnit unit;
    // The type shown is the one each card takes: one deleted, or made again
    // under its code with other rules, since it was chosen takes none.
    auto& type = card(CardType);
    typeGone_ = ChosenRecordRefusal(*host::LookupSources::itemClass(51), type.itemId(), vb::Trim(type.itemName()),
                                    type.fieldName());
    if (!typeGone_.empty()) return Outcome::TypeGone;
    if (exists(tier, "FCardFlowno", face)) return Outcome::FaceTaken;
    const bool random = optRandom.value();
    bool found = false;
    for (int attempt = 0; attempt < (random ? randomTries_ : 1) && !found; ++attempt) {
        number = appendRandomDigits(face);
        if (chkEANCheck.checked()) number = appendCheckDigit(number);
        found = !exists(tier, "FCardId", number);
    }
    // A number that cannot change is taken like a face number.
    if (!found) return random ? Outcome::NoFreeNumber : Outcome::NumberTaken;
    if (number.size() > kLongestCardNumber) return Outcome::TooLong;
    auto r = lumo::Dictionary::create();
    r->setItem("FCardFlowno", face);
    r->setItem("FCardId", number);
    r->setItem("FCardType", card(CardType).itemNumber());
    const std::string status = card(Status).text();
    const size_t bar = status.find('|');
    r->setItem("FCardStatus", bar == std::string::npos ? status : status.substr(bar + 1));
    r->setItem("FVipStartDate", card(From).text());
    r->setItem("FVipEndDate", card(To).text());
    // In whole hundredths, rounded on the digits typed: every card opens with
    // the balance its journal records, to the cent.
    const std::string points =
        QelMCardManage::SqlHundredths(QelMCardManage::hundredthsOfText(card(Points).text(), "初始积分"));
    const std::string amount =
        QelMCardManage::SqlHundredths(QelMCardManage::hundredthsOfText(card(Amount).text(), "初始金额"));
    r->setItem("FAccNum", points);
    r->setItem("fill_amt", amount);
    r->setItem("FUseNum", card(UseLimit).text());
    r->setItem("password", txtPwd.text());
    r->setItem("FVipName", "");
    r->setItem("forderid", int16_t(0));
    r->setItem("FVipTax", int16_t(0));
    const std::string now = dateText(vb::Clock::instance().now()) + " " + GetTimeText();
    r->setItem("FOperDate", now);
    r->setItem("FVipSex", "");
    r->setItem("birthday", automation::Variant::null());
    for (const char* key :
         {"marriage", "mobile", "FVipTel", "company", "FVipEmail", "FSocialId", "FVipAdd", "FVipZip", "FSalaryLevel"})
        r->setItem(key, "");
    r->setItem("degree", int16_t(0));
    r->setItem("favor", "");
    r->setItem("memo", "");
    r->setItem("fuserid", loginUserId());
    r->setItem("FModifyDate", now);
    r->setItem("nation", int16_t(0));
    r->setItem("FResidualAmt", MemberCardCodec::EncryptAmount(amount));
    tier.call("Create", r);
    unit.commit();
    return Outcome::Made;
}

void frmBatchMakeCard::makeCards() {
    made_ = 0;
    const int64_t count = static_cast<int64_t>(IntCardCount.value());
    if (count > 100 && !askYesNo("新增卡数量超过100，可能需长时间等待，确定吗？")) return;
    const size_t width = card(Start).text().size();
    const std::string prefix = card(Prefix).text();
    const uint64_t step = static_cast<uint64_t>(IntStep.value());
    std::string running = card(Start).text();
    std::vector<std::string> excluded;
    if (chkCardNumExp.checked())
        if (auto items = excludedDigits(IntExpNum.text())) excluded = *items;
    const bool random = optRandom.value();
    // One seed per run, so that the numbers of one run do not repeat each other.
    if (random) vb::Randomize();
    bool finished = true;
    // Once the clerk chose to go on past a card that exists, every later one
    // is skipped without asking again: a run broken off and started again
    // asks once, not once for each card it made.
    bool skipExisting = false;
    int64_t skipped = 0;
    std::string stoppedBy;
    try {
        auto tier = memberCardTier();
        int64_t skippedInARow = 0;
        for (int64_t i = 1; i <= count; running = addToNumber(running, step)) {
            // Between two cards, each whole: a stop asked from outside ends the run here.
            automation::stopIfRequested(madeText(false, made_, skipped));
            const std::string face = faceNumber(prefix, running, width);
            // Every later face number is longer still: none of them can become a card.
            if (face.size() > kLongestCardNumber) {
                stoppedBy = "卡号已经超过20位，不能再生成新卡！";
                finished = false;
                break;
            }
            bool skip = false;
            for (const auto& digit : excluded) skip = skip || face.find(digit) != std::string::npos;
            if (skip) {
                // A step that keeps an excluded digit in every number (step 10
                // with 0 excluded) would otherwise run for ever.
                if (++skippedInARow < kMostSkippedInARow) continue;
                stoppedBy =
                    "连续" + std::to_string(kMostSkippedInARow) + "个卡面卡号都含有不生成的数字，不能再生成新卡！";
                finished = false;
                break;
            }
            skippedInARow = 0;
            std::string number;
            const Outcome outcome = makeCard(*tier, face, number);
            if (outcome == Outcome::Made) {
                ++made_;
                ++i;
                continue;
            }
            // The questions come after the write has ended, so that another
            // clerk's run is not held up while this one is asked.
            if (outcome == Outcome::FaceTaken || outcome == Outcome::NumberTaken) {
                if (!skipExisting &&
                    !askYesNo("会员卡号" + (outcome == Outcome::FaceTaken ? face : number) + "已存在，是否继续!")) {
                    finished = false;
                    break;
                }
                skipExisting = true;
                ++skipped;
                continue;
            }
            stoppedBy = outcome == Outcome::TypeGone ? typeGone_
                        : outcome == Outcome::NoFreeNumber
                            ? "会员卡号" + face + "加随机数后的卡号都已存在，不能再生成新卡！"
                            : std::string("卡号已经超过20位，不能再生成新卡！");
            finished = false;
            break;
        }
    } catch (...) {
        auto error = automation::TrapError();
        // The cause in the clerk's words (a read-only or full shop), the engine's as the detail.
        ZarVBF::XWF::global().alert(host::toldFailure(error) + "\n" + madeText(false, made_, skipped, count));
        return;
    }
    cmdCancel.setEnabled(true);
    cmdOK.setEnabled(false);
    // Why the run stopped short comes with what it made, in one message: the whole outcome.
    ZarVBF::XWF::global().alert((stoppedBy.empty() ? "" : stoppedBy + "\n") +
                                madeText(finished, made_, skipped, count));
    cmdOK.setEnabled(true);
}

}  // namespace QelMCBaseData
