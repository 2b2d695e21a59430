/*
 * Answers small questions for the card windows: it opens the member-card picker, looks up names
 * and settings by id, and converts points into stored value. The lookups build their SQL here,
 * with values passed through SqlString or SqlLiteral, and hand it to the QelMCardManage query
 * functions. No state is kept between calls. Failures take different paths: GetStockName shows
 * them and answers empty text, while the other functions let them reach the caller.
 */
#include "QelCardManage/CardFormProcedures.h"

#include <cstdint>

#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/NoticeGlobal.h"
#include "lumo/Dictionary.h"
#include "vb/Numbers.h"
#include "vb/ScaledDecimal.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

using QelMCardManage::SqlLiteral;
using QelMCardManage::SqlString;

// A column name goes into the SQL bare, where quoting cannot help, so only ASCII letters,
// underscores and, after the first character, digits pass. "FName2" is accepted; "2Name", "a b"
// and empty text are not.
bool isPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// A value of a ladder row that counts: neither Null, empty nor 0.
bool applies(const automation::Variant& v) {
    if (v.isEmptyOrNull()) return false;
    if (v.isString() && vb::Trim(v.toString()).empty()) return false;
    return v.toDouble() != 0;
}

}  // namespace

automation::ObjectPtr ShowMCPicker(int32_t itemClass, const std::string& searchText, bool multiSel,
                                   const std::string& filter) {
    // Any other item class gets null at once, without the picker component being created.
    if (itemClass != 50 && itemClass != 51) return nullptr;
    try {
        auto entry = automation::CreateObject("QelMCBaseData.Application");
        // The view mode depends on the search text alone: 3 when there is some, 2 when it is
        // empty.
        const int16_t viewMode = searchText.empty() ? 2 : 3;
        automation::Variant answer = entry->call("ShowFormReturn", itemClass, multiSel, viewMode,
                                                 automation::Variant::missing(), searchText, filter);
        return answer.isObject() ? answer.obj() : nullptr;
    } catch (...) {
        // The error goes on to the caller with its source kept, since null already means that no
        // object was picked.
        auto error = automation::TrapError();
        automation::RaiseAgain(error, error.source);
    }
}

// An unknown type, like a query that gives no open recordset, answers empty text; a raised error
// is not caught here.
std::string GetVipTypeName(const std::string& typeId) {
    auto rs = QelMCardManage::ExecMCQuery(
        "select FTypeId,type_name from T_Pos_VipType where FTypeId=" + SqlString(typeId) + " ");
    if (!rs || rs->state() == 0 || rs->eof()) return {};
    return rs->value("type_name").toString();
}

// The id is compared as a number, so it is trimmed and must be numeric before it reaches the
// query. The refusal is raised inside the try and therefore ends like a failed query: a notice,
// then empty text.
std::string GetStockName(const std::string& stockId) {
    try {
        const std::string id = vb::Trim(stockId);
        if (id.empty() || !vb::IsNumeric(automation::Variant(id)))
            automation::raise(automation::err::InvalidCall, "QelCardManage.GetStockName",
                              "仓库内码必须是数字：" + stockId);
        auto rs = QelMCardManage::ExecMCQuery("select FNumber,FName from t_stock where FItemID=" +
                                              SqlLiteral(automation::Variant(automation::Variant(id).toDouble())));
        if (!rs || rs->state() == 0 || rs->eof()) return {};
        return rs->value("FName").toString();
    } catch (...) {
        auto error = automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(error.description), automation::Variant());
        return {};
    }
}

// Walks the ladder from the highest step the points reach down to the lowest, each row taking as
// many whole steps as the points left allow. With 250 points, a 100 step at rate 5 and a 20 step
// at fixed amount 1, the first row takes 200 points for 10.00, the second 40 for 2.00. UsedPoint
// is then 240 and the last 10 points stay unconverted.
std::shared_ptr<lumo::Dictionary> GetPointToAmt(const std::string& typeId, double points) {
    auto rs = QelMCardManage::ExecMCQuery(
        "select FAccNum as Amt,saving_amt as Amount,FZhRate as Rate from T_Pos_VipPointToAmt where FAccNum<= " +
        SqlLiteral(automation::Variant(points)) + " and  FTypeId=" + SqlString(typeId) + " order by FAccNum desc ");
    // Counted in whole hundredths: every step's amount is rounded to the
    // cent (halves away from zero) as it is added, and the points left
    // are exact.
    const std::int64_t pointsHundredths = QelMCardManage::hundredthsOf(points, "积分");
    std::int64_t remaining = pointsHundredths;
    std::int64_t amount = 0;
    bool changed = false;
    while (rs && rs->state() != 0 && !rs->eof()) {
        const std::int64_t step = QelMCardManage::hundredthsOf(rs->value("Amt").toDouble(), "积分");
        // A step of 0 would divide by zero below, so the setting is refused with a message that
        // says what to correct.
        if (step == 0)
            automation::raise(11, "QelCardManage.GetPointToAmt",
                              "积分转储值设置中有一档的积分是0，不能转换：请改正这个会员类别的积分转储值设置。");
        // Whole steps, rounded down as Int rounds.
        std::int64_t k = remaining / step;
        // C++ division cuts toward zero, so a remainder with differing signs needs one less: -150
        // / 100 gives -1 and becomes -2.
        if ((remaining % step != 0) && ((remaining < 0) != (step < 0))) --k;
        const automation::Variant rate = rs->value("Rate");
        const automation::Variant fixed = rs->value("Amount");
        bool used = true;
        // A rate wins over a fixed amount when a row has both. The step is still in hundredths and
        // the rate is a percentage, hence 10000: 10000 * 2 * 5 / 10000 = 10.
        if (applies(rate))
            amount += QelMCardManage::hundredthsOf(
                static_cast<double>(step) * static_cast<double>(k) * rate.toDouble() / 10000, "转换金额");
        else if (applies(fixed))
            amount += QelMCardManage::hundredthsOf(fixed.toDouble() * static_cast<double>(k), "转换金额");
        else used = false;
        // A row with neither rate nor amount, or with no whole step, takes no points and leaves
        // them for the lower rows.
        if (used && k > 0) {
            remaining -= step * k;
            changed = true;
        }
        rs->moveNext();
    }
    auto result = lumo::Dictionary::create();
    result->setItem("UsedPoint", QelMCardManage::amountOfHundredths(pointsHundredths - remaining));
    // When no row took points the item is the plain number 0; otherwise the hundredths are scaled
    // by two decimals, 1200 standing for 12.00.
    result->setItem("StoredAmt",
                    changed ? automation::Variant(vb::scaledDecimalText(amount, 2)) : automation::Variant(0));
    return result;
}

// Reads one column of the card's type, finding the card by its number or by its mobile with the
// same key. The column is checked before any SQL is put together, and a name that fails raises
// InvalidCall.
std::string GetCardTypeValue(const std::string& cardOrMobile, const std::string& column) {
    if (!isPlainName(column))
        automation::raise(automation::err::InvalidCall, "QelCardManage.GetCardTypeValue", "不是列名：" + column);
    const std::string key = SqlString(cardOrMobile);
    return QelMCardManage::GetMCFieldValue("Select " + column +
                                               " From T_Pos_VipType Where FTypeId=(Select FCardType From "
                                               "T_Pos_VipRecord Where FCardId=" +
                                               key + " or mobile=" + key + ")",
                                           column)
        .toString();
}

// Category and key together select the setting; both go in as SQL literals.
std::string GetProfileValue(const std::string& category, const std::string& key) {
    return QelMCardManage::GetMCFieldValue("Select Fvalue From t_systemprofile Where FCategory=" + SqlString(category) +
                                               " and FKey=" + SqlString(key),
                                           "FValue")
        .toString();
}

}  // namespace QelCardManage
