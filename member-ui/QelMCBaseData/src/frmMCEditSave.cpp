// The card editor's checks before a save, the save itself, the question on
// closing and the checks made when a box is left.
#include <cmath>
#include <cstdint>

#include "CardValidity.h"
#include "FormValues.h"
#include "IdNumberBirthDate.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardList.h"
#include "QelMCBaseData/TypedRecord.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "WriteUnit.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "frmMCEdit.h"
#include "host/AccountSet.h"
#include "host/DataSourceGlobal.h"
#include "host/LookupSource.h"
#include "host/RecordAsRead.h"
#include "host/TypedReferences.h"
#include "lumo/Vector.h"
#include "vb/Clock.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

using QelMCardManage::SqlString;

constexpr const char* CardTaken = "会员卡号已存在，请重新输入！";
// Head office keeps no log row of a card issued at a branch.
constexpr int16_t kIssueWithoutLog = -1;

// The first card that holds the value in the column, or "".
std::string cardHolding(automation::Object& tier, const std::string& column, const std::string& value) {
    automation::Variant answer = tier.call("ExistCheck", column, value);
    if (!answer.isObject() || !answer.toObject()->get("ReturnOK").toBool()) return {};
    auto rows = std::dynamic_pointer_cast<lumo::Vector>(answer.toObject()->get("ReturnObject").toObject());
    if (!rows || rows->count() == 0) return {};
    auto first = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
    return first ? vb::RTrim(first->item("FCardId").textOrEmpty()) : std::string();
}

std::string nowText() { return vb::Format(automation::Variant(vb::Clock::instance().now()), "yyyy-mm-dd hh:nn:ss"); }

}  // namespace

bool frmMCEdit::validateInput() {
    auto& xwf = ZarVBF::XWF::global();
    try {
        const struct {
            int box;
            const char* message;
        } required[] = {{0, "请输入会员卡号！"}, {1, "请输入卡面卡号！"}, {2, "请选择卡类别！"}};
        for (const auto& r : required) {
            if (!box(r.box).text().empty()) continue;
            xwf.alert(r.message);
            if (box(r.box).enabled()) box(r.box).setFocus();
            return false;
        }
        if (editMode_ == 1 && txtPwd.text() != txtConfirmPsw.text()) {
            xwf.alert("新密码不一致！");
            if (txtConfirmPsw.enabled()) txtConfirmPsw.setFocus();
            return false;
        }
        auto tier = memberCardTier();
        const std::string card = vb::Trim(box(0).text());
        if (editMode_ == 1 && !cardHolding(*tier, "FCardId", card).empty()) {
            xwf.alert(CardTaken);
            box(0).setText("");
            if (box(0).enabled()) box(0).setFocus();
            return false;
        }
        // A face number names one card: the desk finds the card by it (a new
        // card's; a change of the card keeps the one it has).
        const std::string face = vb::Trim(box(1).text());
        if (const std::string holder = editMode_ == 1 ? cardHolding(*tier, "FCardFlowno", face) : std::string();
            !holder.empty()) {
            xwf.alert("【" + box(1).fieldName() + "】“" + face + "”已是会员卡" + holder + "的卡面卡号，请重新输入！");
            if (box(1).enabled()) box(1).setFocus();
            return false;
        }
        const struct {
            int box;
            const char* column;
            const char* suffix;
        } duplicates[] = {{3, "FVipName", "】已经存在该姓名，是否继续保存？"},
                          {15, "mobile", "】已经存在该手机号码，是否继续保存？"},
                          {16, "FVipTel", "】已经存在固定电话，是否继续保存？"}};
        std::vector<std::pair<std::string, int>> warnings;
        for (const auto& d : duplicates) {
            if (box(d.box).text().empty()) continue;
            std::string other = cardHolding(*tier, d.column, vb::Trim(box(d.box).text()));
            if (!other.empty() && other != card) warnings.push_back({"会员【卡号：" + other + d.suffix, d.box});
        }
        for (const auto& [message, index] : warnings) {
            if (xwf.confirm(message, false)) continue;
            box(index).setText("");
            if (box(index).enabled()) box(index).setFocus();
            return false;
        }
        if (birthDateRefused()) return false;
        if (editMode_ == 1)
            if (auto refused = validityRefusal(box(4).text(), box(5).text())) {
                xwf.alert(*refused);
                if (box(5).enabled()) box(5).setFocus();
                return false;
            }
        if (editMode_ == 4 && !QelMCardManage::CheckHeadOfficeOnline(QelMCardManage::PasswordChange)) return false;
        return true;
    } catch (...) {
        xwf.handleError(automation::TrapError());
        return false;
    }
}

std::shared_ptr<lumo::Dictionary> frmMCEdit::cardRecord() {
    auto r = lumo::Dictionary::create();
    r->setItem("FCardId", vb::Trim(box(0).text()));
    r->setItem("FCardId_old", curCardID_);
    r->setItem("FVipName", vb::Trim(box(3).text()));
    // A change of member data keeps the status the desk may have given the
    // card meanwhile (lost, void): the status is written only where the
    // clerk changed it, and then only while the card still has the one read.
    if (editMode_ != 2 || vb::Trim(statusCode()) != loadedStatus_) r->setItem("FCardStatus", statusCode());
    if (editMode_ == 2 && vb::Trim(statusCode()) != loadedStatus_) r->setItem("FCardStatus_old", loadedStatus_);
    // The records the card names are written where the clerk chose another:
    // one left as it was read (one deleted since among them) is not written,
    // so that the write neither clears it nor is refused for it.
    if (referenceChanged(8)) r->setItem("forderid", idOrZero(8) == "0" ? std::string("0") : box(8).itemId());
    if (editMode_ == 1) {
        r->setItem("FCardFlowno", vb::Trim(box(1).text()));
        r->setItem("FCardType", box(2).itemId());
        r->setItem("FVipStartDate", box(4).text());
        r->setItem("FVipEndDate", box(5).text());
        // In whole cents and hundredths of points, rounded on the digits
        // typed: the balance, its opening journal and the card agree to the cent.
        const std::int64_t amount = QelMCardManage::hundredthsOfText(box(6).text(), "当前金额");
        r->setItem("fill_amt", QelMCardManage::amountOfHundredths(amount));
        r->setItem("FResidualAmt", MemberCardCodec::EncryptAmount(QelMCardManage::SqlHundredths(amount)));
        r->setItem("FUseNum", numberOf(9));
        const std::int64_t points = QelMCardManage::hundredthsOfText(box(28).text(), "当前积分");
        if (points == 0) r->setItem("FAccNum", 0);
        else r->setItem("FAccNum", QelMCardManage::amountOfHundredths(points));
        r->setItem("password", txtPwd.text());
    }
    // An amount in whole cents, rounded on the digits typed; a box emptied
    // for the next card (continue adding) is no fee.
    r->setItem("FVipTax", QelMCardManage::amountOfHundredths(fee()));
    r->setItem("FOperDate", box(11).text());
    r->setItem("FVipSex", box(12).text());
    if (box(13).text() != NoBirthDate) {
        if (box(13).text().empty()) r->setItem("birthday", automation::Variant::null());
        else r->setItem("birthday", box(13).text());
    }
    r->setItem("marriage", box(14).text());
    const struct {
        int box;
        const char* key;
    } texts[] = {{15, "mobile"},    {16, "FVipTel"}, {17, "company"}, {18, "FVipEmail"},
                 {19, "FSocialId"}, {20, "FVipAdd"}, {21, "FVipZip"}};
    for (const auto& t : texts) r->setItem(t.key, vb::Trim(box(t.box).text()));
    if (referenceChanged(22)) r->setItem("FSalaryLevel", idOrZero(22));
    if (referenceChanged(23)) r->setItem("degree", idOrZero(23));
    r->setItem("favor", vb::Trim(box(24).text()));
    r->setItem("memo", vb::Trim(box(25).text()));
    if (referenceChanged(26)) r->setItem("nation", idOrZero(26));
    if (referenceChanged(29)) r->setItem("FCustID", idOrZero(29));
    r->setItem("fuserid", loginUserId());
    r->setItem("FModifyDate", automation::Variant(vb::Clock::instance().now()));
    if (asRead_) r->setItem(host::RecordAsReadKey, automation::Variant(asRead_));
    return r;
}

std::string frmMCEdit::headOfficeStatement() {
    auto text = [this](int i) { return SqlString(vb::Trim(box(i).text())); };
    std::string sql = "update T_Pos_VipRecord set FVipName=" + text(3);
    sql += ",FCardStatus=" + SqlString(vb::Trim(statusCode()));
    sql += ",forderid=" + idOrZero(8);
    sql += ",FVipTax=" + QelMCardManage::SqlHundredths(fee());
    sql += ",FOperDate=" + SqlString(box(11).text());
    sql += ",FVipSex=" + text(12);
    sql += ",birthday=" + SqlString(box(13).text());
    sql += ",marriage=" + text(14);
    const struct {
        int box;
        const char* column;
    } texts[] = {{15, "mobile"},    {16, "FVipTel"}, {17, "company"}, {18, "FVipEmail"},
                 {19, "FSocialId"}, {20, "FVipAdd"}, {21, "FVipZip"}};
    for (const auto& t : texts) sql += std::string(",") + t.column + "=" + text(t.box);
    sql += ",FSalaryLevel=" + idOrZero(22);
    sql += ",degree=" + idOrZero(23);
    sql += ",favor=" + text(24);
    sql += ",memo=" + text(25);
    sql += ",nation=" + idOrZero(26);
    sql += ",FCustID=" + idOrZero(29);
    sql += ",fuserid=" + std::to_string(loginUserId());
    sql += ",FModifyDate=" + SqlString(nowText());
    return sql + " where FCardId=" + text(0);
}

std::int64_t frmMCEdit::fee() { return QelMCardManage::hundredthsOfText(box(10).text(), "会费"); }

bool frmMCEdit::saveIssue(automation::Object& tier, const std::shared_ptr<lumo::Dictionary>& record) {
    // The card is issued only while it is still not issued.
    record->setItem("FCardStatus_old", "9");
    const bool shared = QelMCardManage::SharesCardsWithHeadOffice();
    {
        // Head office follows the shop's issue: the change waits for it in
        // the queue, written with the issue.
        WriteUnit unit;
        if (!tier.call("Update", record).toBool()) return false;
        if (shared) {
            auto source = host::DataSourceGlobal::instance()->dataSource();
            QelMCardManage::HeadOfficeQueue::add(*source->connection(), headOfficeStatement(), kIssueWithoutLog);
        }
        asRead_ = storedCard(tier);
        unit.commit();
    }
    // The shop's issue stands; a failure at head office is told, in place of "已保存".
    waitsForHeadOffice_ = shared && !QelMCardManage::ReplayWaitingChanges();
    return true;
}

bool frmMCEdit::saveCard() {
    try {
        auto record = cardRecord();
        info_ = record;
        auto tier = memberCardTier();
        bool saved = false;
        if (editMode_ == 1) {
            // The number is checked again inside the write, so that two
            // editors saving one number at once make one card; the clerk is
            // told after the write has ended, not while it holds the others up.
            bool taken = false;
            std::string typeGone;
            {
                WriteUnit unit;
                // The type shown, still the one chosen: not made again under its code since.
                typeGone = ChosenRecordRefusal(*host::LookupSources::itemClass(51), box(2).itemId(),
                                               vb::Trim(box(2).itemName()), box(2).fieldName());
                taken = typeGone.empty() && !cardHolding(*tier, "FCardId", vb::Trim(box(0).text())).empty();
                if (typeGone.empty() && !taken) {
                    saved = tier->call("Create", record).toBool();
                    unit.commit();
                }
            }
            if (!typeGone.empty()) {
                ZarVBF::XWF::global().alert(typeGone);
                return false;
            }
            if (taken) {
                ZarVBF::XWF::global().alert(CardTaken);
                box(0).setText("");
                if (box(0).enabled() && visible()) box(0).setFocus();
                return false;
            }
        } else if (editMode_ == 4) {
            saved = saveIssue(*tier, record);
        } else {
            // The card as this save leaves it is what the next save of the
            // window is written over: read in the same transaction.
            {
                WriteUnit unit;
                saved = tier->call("Update", record).toBool();
                if (saved) asRead_ = storedCard(*tier);
                unit.commit();
            }
            // At a branch sharing cards the member's data is head office's:
            // the change the tier queued goes now; a failure is told in
            // place of "已保存", and it waits for the next send.
            if (saved && QelMCardManage::SharesCardsWithHeadOffice())
                waitsForHeadOffice_ = !QelMCardManage::ReplayWaitingChanges();
        }
        if (saved) modified_ = false;
        return saved;
    } catch (...) {
        auto error = automation::TrapError();
        // Refused over another clerk's change: the boxes keep what was typed.
        if (error.number == host::RecordChangedError) ZarVBF::XWF::global().alert(host::RecordChangedText);
        else ZarVBF::XWF::global().handleError(error);
        return false;
    }
}

bool frmMCEdit::takeTypedRecord(int index) {
    auto& b = box(index);
    const auto source = recordsOf(index);
    if (!source || !TypedRecordTaken(b, *source)) return false;
    // A card type brings its count of uses, as a pick from the list does.
    if (index == 2) {
        auto rows = QelMCardManage::ExecMCQuery("select FLimiteCount from T_Pos_VipType where FTypeId=" +
                                                SqlString(b.itemId()));
        if (rows && !rows->eof())
            box(9).setText(std::to_string(static_cast<int64_t>(vb::Val(rows->value("FLimiteCount").textOrEmpty()))));
    }
    return true;
}

bool frmMCEdit::birthDateRefused() {
    const std::string shown = vb::Trim(box(13).text());
    const auto born = automation::parseDate(shown);
    const automation::Date today{std::floor(vb::Clock::instance().now().serial)};
    if (!born || std::floor(born->serial) <= today.serial) return false;
    ZarVBF::XWF::global().alert("【" + box(13).fieldName() + "】“" + shown + "”晚于今天（" +
                                vb::Format(automation::Variant(today), "yyyy-mm-dd") + "），请重新输入！");
    if (box(13).enabled() && box(13).visible()) box(13).setFocus();
    return true;
}

void frmMCEdit::boxValidate(int index, bool& cancel) {
    auto& b = box(index);
    if (index == 19) {
        IdBirthDate birth = birthDateOfIdNumber(b.text(), vb::Clock::instance().now());
        if (!birth.checked) return;
        if (!birth.valid) {
            ZarVBF::XWF::global().alert("身份证号码错误，请核对！");
            cancel = true;
            return;
        }
        setDateText(13, birth.date);
        return;
    }
    if (index == 29) {
        bool taken = false;
        if (!b.text().empty()) {
            auto rows = QelMCardManage::ExecMCQuery("select FCustID from t_Pos_VIPRecord where FCardID<>" +
                                                    SqlString(box(0).text()) + " And FCustID=" + idOrZero(29));
            if (!rows || rows->eof()) return;
            taken = true;
            ZarVBF::XWF::global().alert("当前客户已经被其它会员匹配！");
        }
        b.setItemId("0");
        b.setItemNumber("");
        b.setItemName("");
        b.setText("");
        if (taken && b.enabled() && b.visible()) b.setFocus();
        return;
    }
    if (!b.popButton()) {
        if (index == 13 && b.text().empty()) setDateText(13, NoBirthDate);
        if (index == 13 && birthDateRefused()) cancel = true;
        return;
    }
    if (vb::Trim(b.text()).empty()) {
        b.setItemId("0");
        b.setItemNumber("");
        b.setItemName("");
    } else if (b.text() != b.itemName() && !takeTypedRecord(index)) {
        cancel = true;
        return;
    }
    b.setText(b.itemName());
    if (index == 2) {
        auto rows =
            QelMCardManage::ExecMCQuery("select * from T_Pos_VipType where FTypeId=" + SqlString(b.itemId()) + " ");
        if (rows && !rows->eof()) {
            savingFlag_ = vb::Val(rows->value("FSavingFlag").textOrEmpty()) != 0;
            accFlag_ = vb::Val(rows->value("FAccFlag").textOrEmpty()) != 0;
        }
    }
}

}  // namespace QelMCBaseData
