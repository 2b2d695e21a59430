// MCMaintain.UpdateMCInfo: one operation on the older card model (and the
// status and validity of a member card), with its journal and its log line,
// as one transaction.
#include <cmath>
#include <cstdint>

#include "CardStatusGuards.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/CommandBuilder.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Recordset.h"
#include "ado/RecordsetChecks.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "host/RecordAsRead.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

constexpr const char* kUpdateSource = "ZarMCardManage.MCMaintain.UpdateMCInfo";

using ado::adBoolean;
using ado::adChar;
using ado::adDate;
using ado::adDouble;
using ado::adInteger;
using ado::adUnsignedTinyInt;
using ado::adVarChar;

// Leaves by an error in every case, so code after a test such as "if (!hasRow(card)) fail(...)"
// may rely on the row being there.
[[noreturn]] void fail(const std::string& message) {
    automation::raise(automation::err::InvalidCall, kUpdateSource, message);
}

// Matches these exact spellings only; "-1" is the number that Visual Basic uses for True. "1" is
// not accepted here, and journalIfSaving tests for it separately.
bool isTrueText(const std::string& text) { return text == "True" || text == "true" || text == "-1"; }

// An amount or a count of points of a record in whole hundredths, a text
// rounded on its own digits: 0 when absent or empty; error 13 when it is no
// number, error 6 beyond the bound.
std::int64_t recordHundredths(const lumo::Dictionary& record, std::string_view key, std::string_view what) {
    // 12.34 becomes 1234 on either path. A text does not pass through a double, which has no exact
    // form for 12.34.
    const automation::Variant value = record.item(key).value();
    if (value.isEmptyOrNull()) return 0;
    if (value.isString()) return hundredthsOfText(value.toString(), what);
    return hundredthsOf(value.toDouble(), what);
}

// The older model's card id (a whole number given by the database).
int32_t cardIdOf(const lumo::Dictionary& record, std::string_view key) {
    // An empty id is refused here, so that it cannot reach a query as some number.
    const automation::Variant value = record.item(key).value();
    if (value.isEmptyOrNull()) fail("会员卡不存在。");
    return value.toLong();
}

// The member's own data on a card of the older model: what a change of the
// member writes, and what an issue writes with the card's.
void describeMemberFields(CommandBuilder& cb) {
    cb.describField("FMemberName", adVarChar, 40);
    cb.describField("FMemberSex", adChar, 1);
    cb.describField("FMemberAddress", adVarChar, 50);
    cb.describField("FMemberIDNo", adVarChar, 30);
    cb.describField("FMemberPhone", adVarChar, 20);
    cb.describField("FMemberMobile", adVarChar, 20);
    cb.describField("FMemberBirthday", adDate);
    cb.describField("FMemberPostCode", adVarChar, 10);
    cb.describField("FMemberMail", adVarChar, 30);
}

// An edit of the member covers the number and personal data only; state, password, validity and
// balances are left out on purpose of the operation. The record is unnamed because the signature
// is fixed by CardUpdate::describe.
void describeMemberInfoFields(CommandBuilder& cb, const lumo::Dictionary&) {
    cb.describField("FNumber", adVarChar, 50);
    describeMemberFields(cb);
}

// An issue describes the card's own columns around the same personal data, so a column added to
// describeMemberFields takes part in both operations.
void describeMemberCardFields(CommandBuilder& cb, const lumo::Dictionary&) {
    cb.describField("FNumber", adVarChar, 50);
    cb.describField("FMemberType", adInteger);
    cb.describField("FState", adChar, 1);
    cb.describField("FPassword", adVarChar, 50);
    describeMemberFields(cb);
    cb.describField("FIsSend", adBoolean);
    cb.describField("FSendCardDate", adDate);
    cb.describField("FSendCardMan", adInteger);
    cb.describField("FBranchBelongID", adInteger);
    cb.describField("FAvailableFrom", adDate);
    cb.describField("FAvailableTo", adDate);
    cb.describField("FFillAmount", adDouble);
    cb.describField("FLeaveAmountStored", adDouble);
}

void describeChangePointFields(CommandBuilder& cb, const lumo::Dictionary&) {
    cb.describField("FMemberCard", adInteger);
    cb.describField("FOperateType", adUnsignedTinyInt);
    cb.describField("FOperater", adInteger);
    cb.describField("FAdjustPoint", adDouble);
    cb.describField("FNote", adVarChar, 200);
    cb.describField("FPRAmount", adDouble);
}

// Leaves out FNote and FPRAmount, which buildChangePointRecord may still have put into the record.
void describeClearPointFields(CommandBuilder& cb, const lumo::Dictionary&) {
    cb.describField("FMemberCard", adInteger);
    cb.describField("FOperateType", adUnsignedTinyInt);
    cb.describField("FOperater", adInteger);
    cb.describField("FAdjustPoint", adDouble);
}

// End date and password are described only when the record brings them, so an operation that
// changes the status alone does not name those columns.
void describeVipRecordFields(CommandBuilder& cb, const lumo::Dictionary& record) {
    if (record.lookup("FVipEndDate")) cb.describField("FVipEndDate", adDate);
    if (record.lookup("password")) cb.describField("password", adVarChar, 50);
    cb.describField("FCardStatus", adVarChar, 50);
}

// A recharge builds its own UPDATE statement and never uses the shared builder, but its table
// entry still needs a function to call.
void describeNothing(CommandBuilder&, const lumo::Dictionary&) {}

// Checks the stored status against the ones the operation allows. An operation without a guard
// passes unchecked. With one, a status outside the list is either refused or, if the guard has no
// refusal text, kept as stored.
void guardCardStatus(lumo::Dictionary& record, int16_t operate, const automation::Variant& stored) {
    const std::string status = vb::Trim(stored.textOrEmpty());
    const StatusGuard* guard = statusGuardOf(operate);
    if (!guard) return;
    // The list holds one-character statuses, so the length is tested first: with a list of "12", a
    // stored "1" passes, but a stored "12" does not pass on its first character.
    const bool allowed =
        status.size() == 1 && std::string_view(guard->allowed).find(status[0]) != std::string_view::npos;
    if (allowed) return;
    if (guard->refusal) {
        std::string text = guard->refusal;
        // Each refusal text must contain %s; without it find gives npos and replace throws
        // out_of_range.
        text.replace(text.find("%s"), 2, record.item("FCardId").toString());
        fail(text);
    }
    // With no refusal text the operation goes on, but the stored status takes the place of the one
    // the record asked for.
    if (record.lookup("FCardStatus")) record.setItem("FCardStatus", status);
}

// The values of a member card the desk found it with and an operation
// writes over (record key "<column>_old"): an extension is counted from the
// end date the clerk saw, a password set over the one the clerk gave.
constexpr const char* kColumnsAsFound[] = {"FVipEndDate", "password"};

// Dates are compared by serial, so a date written as text matches the same moment held as a date.
// Other values are compared as text without outer blanks.
bool sameStoredValue(const automation::Variant& asFound, const automation::Variant& stored) {
    if (vb::IsDate(asFound) && vb::IsDate(stored)) return asFound.toDate().serial == stored.toDate().serial;
    return vb::Trim(asFound.textOrEmpty()) == vb::Trim(stored.textOrEmpty());
}

}  // namespace

// One operation code: its log line, table, fields, right and updater.
struct MCMaintain::CardUpdate {
    // Chooses the branch of runCardUpdate, and with it what the caller's object must be: a list
    // for ClearPoints, a single dictionary for the others.
    enum class Updater { Record, ChangePoint, ClearPoints, FillAmount };
    const char* code;
    const char* logText;  // followed by the record's FNumber (code "4" builds its own)
    const char* table;
    void (*describe)(CommandBuilder&, const lumo::Dictionary&);
    // Object and right are both read from the table for Record operations only. updateChangePoint
    // takes the object from here but asks for right 32 itself, and updateFillAmount has 301 and 32
    // written in, so a change in the table must be made there too.
    int32_t objectID;
    int32_t right;
    Updater updater;
};

// Looks the code up as exact text and runs its entry; an unknown code returns false before a
// transaction is opened. obj is also an output: null after a successful Record operation, the
// journal record after a points change, and a list of such records after a clearing. A recharge
// leaves it alone.
bool MCMaintain::updateMCInfo(automation::Variant& obj, const std::string& code, int16_t operate) {
    using Updater = CardUpdate::Updater;
    static const CardUpdate kUpdates[] = {
        {"6", "会员卡修改:", "t_LS_MemberCard", describeMemberInfoFields, 70, 4, Updater::Record},
        {"1", "发卡:", "t_LS_MemberCard", describeMemberCardFields, 60, 32, Updater::Record},
        {"2", "会员卡积分管理:", "t_LS_ChangePoint", describeChangePointFields, 100, 32, Updater::ChangePoint},
        {"4", "", "T_Pos_VipRecord", describeVipRecordFields, 50, 1, Updater::Record},
        {"3", "会员卡积分清零:", "t_LS_ChangePoint", describeClearPointFields, 90, 32, Updater::ClearPoints},
        {"7", "充值：", "t_LS_MemberCard", describeNothing, 301, 32, Updater::FillAmount},
    };
    automation::CallScope scope(*this, "UpdateMCInfo");
    for (const auto& update : kUpdates)
        if (code == update.code) return runCardUpdate(update, obj, operate);
    return false;
}

// Owns the transaction for the operation. The updaters answer with true or false, and only true
// leads to the commit; false or an error leaves the function without one.
bool MCMaintain::runCardUpdate(const CardUpdate& update, automation::Variant& obj, int16_t operate) {
    using Updater = CardUpdate::Updater;
    // The whole operation is one save; the updaters join it and mark the unit.
    host::WriteTransaction save(dataSource().connection());
    CommandBuilder builder;
    builder.initClassDataEnv(dataSourcePtr());
    bool done = false;
    try {
        switch (update.updater) {
            case Updater::Record: {
                auto record = cloneWithoutExtend(std::dynamic_pointer_cast<lumo::Dictionary>(obj.toObject()));
                // obj may hold something other than a dictionary; the cast then gives null and is
                // reported here before anything is written.
                if (!record) automation::raise(automation::err::ObjectNotSet, kUpdateSource);
                std::string logText;
                // A member card's line names FCardId instead of FNumber. The presence of FState
                // tells a status change, logged with the status name, from ordinary maintenance.
                if (std::string_view(update.code) == "4") {
                    logText =
                        record->lookup("FState")
                            ? "会员卡" +
                                  GetCardStatusName(static_cast<int32_t>(record->item("FCardStatus").toDouble())) +
                                  ":" + record->item("FCardId").toString()
                            : "会员卡维护:" + record->item("FCardId").toString();
                } else {
                    logText = update.logText + record->item("FNumber").toString();
                }
                builder.create(update.table, record);
                update.describe(builder, *record);
                done = updateRecord(update, builder, record, operate, logText);
                // The caller's object is given up only on success, so after a failure the record
                // is still there to try again with.
                if (done) obj = automation::Variant(nullptr);
                break;
            }
            case Updater::ChangePoint: {
                auto source = std::dynamic_pointer_cast<lumo::Dictionary>(obj.toObject());
                if (!source) automation::raise(automation::err::ObjectNotSet, kUpdateSource);
                const std::string logText = update.logText + source->item("FNumber").toString();
                auto record = buildChangePointRecord(*source, operate);
                // Replaced before the update runs, so the caller finds the journal record here
                // even when the update then fails.
                obj = automation::Variant(record);
                builder.create(update.table, cloneWithoutExtend(record));
                update.describe(builder, *record);
                done = updateChangePoint(builder, record, update.objectID, false, logText);
                break;
            }
            case Updater::ClearPoints: {
                auto list = std::dynamic_pointer_cast<lumo::Vector>(obj.toObject());
                if (!list) automation::raise(automation::err::ObjectNotSet, kUpdateSource);
                // describeClearPointFields ignores its record, so an empty dictionary is enough.
                update.describe(builder, lumo::Dictionary());
                // The list counts from 1. All cards share one transaction: if the second of three
                // fails, the loop stops with done false and the first card's clearing is not
                // committed either. An empty list leaves done false and returns false.
                for (int32_t i = 1; i <= list->count(); ++i) {
                    auto item = std::dynamic_pointer_cast<lumo::Dictionary>(list->item(i).toObject());
                    if (!item) automation::raise(automation::err::ObjectNotSet, kUpdateSource);
                    const std::string logText = update.logText + item->item("FNumber").toString();
                    auto record = buildChangePointRecord(*item, operate);
                    list->setItem(i, automation::Variant(record));
                    // The built record has no ExtendProperties, so the builder is given this very
                    // dictionary, the one in which updateChangePoint sets the cleared points
                    // before it inserts.
                    builder.create(update.table, cloneWithoutExtend(record));
                    done = updateChangePoint(builder, record, update.objectID, true, logText);
                    if (!done) break;
                }
                break;
            }
            case Updater::FillAmount:
                // A null record is passed on: updateFillAmount tests it inside its own try block,
                // so it ends as false and not as an error.
                done = updateFillAmount(std::dynamic_pointer_cast<lumo::Dictionary>(obj.toObject()));
                break;
        }
    } catch (...) {
        // The updaters turn their own failures into false. What arrives here comes from the steps
        // around them, such as a wrong object type or an amount that is no number while the
        // journal record is built.
        auto error = automation::TrapError();
        automation::RaiseAgain(error, kUpdateSource);
    }
    if (done) save.commit();
    return done;
}

// Updates one card row, then writes the journal and the log line. False stands for a refused right
// as well as for a failure; in both cases runCardUpdate commits nothing.
bool MCMaintain::updateRecord(const CardUpdate& update, CommandBuilder& builder,
                              const std::shared_ptr<lumo::Dictionary>& record, int16_t operate, std::string logText) {
    try {
        resetDataSource(propsString());
        // Stays aborted until setComplete, which also covers the early return for a refused right.
        dataSource().setAbort();
        if (!CheckAccess(dataSource(), 3819, update.objectID, update.right, "ZarMCardManage.MCMaintain.Update"))
            return false;
        const std::string table = update.table;
        // The two tables have different keys: a text card number for T_Pos_VipRecord, quoted by
        // SqlString, and a whole number for the other, used as it is.
        const bool memberCard = table == "T_Pos_VipRecord";
        const automation::Variant id = record->item("FCardId").value();
        // The card must be there, in the table that is written.
        std::string key;
        if (memberCard) {
            key = id.toString();
            // The status is tested again here, inside the write: the clerk saw it
            // at the search, and another desk may have changed it, or the card
            // list disabled the card, since.
            auto card = openQuery(
                "Select FCardStatus, isnull(FDeleted, 0) As FDeleted From T_Pos_VipRecord Where "
                "FCardId=" +
                SqlString(key));
            if (!hasRow(card)) fail("会员卡 " + key + " 不存在。");
            // A disabled card is refused before its status is looked at, with a text that depends
            // on the operation and must contain %s.
            if (card->value("FDeleted").toDouble() != 0) {
                std::string text = disabledCardRefusal(operate);
                fail(text.replace(text.find("%s"), 2, key));
            }
            guardCardStatus(*record, operate, card->value("FCardStatus"));
            for (const char* column : kColumnsAsFound) {
                const std::string asFound = std::string(column) + "_old";
                // The comparison is made only when the caller sent the value it saw, for example
                // under "FVipEndDate_old"; without that entry the column is not tested.
                if (!record->lookup(asFound)) continue;
                auto stored = openQuery("Select " + std::string(column) +
                                        " From T_Pos_VipRecord Where FCardId=" + SqlString(key));
                // A row that has gone since the first query counts as changed, just like a
                // different value.
                if (!hasRow(stored) || !sameStoredValue(record->item(asFound).value(), stored->value(column)))
                    automation::raise(host::RecordChangedError, kUpdateSource, host::RecordChangedText);
            }
        } else {
            key = std::to_string(cardIdOf(*record, "FCardId"));
            if (!hasRow(openQuery("Select Top 1  '1' As ExistCheck From " + table + " Where FCardId=" + key)))
                fail("会员卡 " + key + " 不存在。");
        }
        // Operation 9 skips the update of the card row; the existence and status checks, the
        // journal step and the log line still apply.
        if (operate != 9) builder.execUpdate("FCardId", key);
        journalIfSaving(id, operate, *record);
        // A returned savings card gets its own log text with the refund. An FFillAmount of "50" is
        // logged as [-50]; an absent one, or one that rounds to zero hundredths, as [0]. The
        // amount shown is the record's own text, not the rounded figure.
        if (operate == 7 && record->getValue("FIsSaving", false).toBool()) {
            const std::int64_t refund = recordHundredths(*record, "FFillAmount", "退款金额");
            logText = "退卡：会员卡号[" + record->item("FNumber").toString() + "]," +
                      (refund != 0 ? "退款金额:[-" + record->item("FFillAmount").toString() + "]" : "退款金额:[0]");
        }
        WriteOperationLog(dataSource(), "MCM0001", 5, logText, GetLocalHostName(), GetLocalIP());
        dataSource().setComplete();
        return true;
    } catch (...) {
        markSaveFailed();
        return false;
    }
}

// Journals a change of points and applies it to the card. The new balance is worked out here from
// the points just read, so the UPDATE repeats that figure in its condition and matches no row if
// it has changed.
bool MCMaintain::updateChangePoint(CommandBuilder& builder, const std::shared_ptr<lumo::Dictionary>& record,
                                   int32_t objectID, bool clearing, const std::string& logText) {
    try {
        resetDataSource(propsString());
        dataSource().setAbort();
        if (!CheckAccess(dataSource(), 3819, objectID, 32, "ZarMCardManage.MCMaintain.UpdateChangePoint")) return false;
        const int32_t cardId = cardIdOf(*record, "FMembercard");
        const std::string key = std::to_string(cardId);
        // The points are read inside the write and written under a guard on them.
        auto card =
            openQuery("select isnull(FLeavePoints, 0) as FLeavePoints from t_LS_MemberCard where FCardId=" + key);
        if (!hasRow(card)) fail("会员卡 " + key + " 不存在。");
        // Counted in whole hundredths, within the bound the arithmetic holds exactly.
        const std::int64_t stored = hundredthsOf(card->value("FLeavePoints").toDouble(), "剩余积分");
        // A clearing takes the points the card holds now, whatever the caller saw.
        if (clearing) record->setItem("FAdjustPoint", -static_cast<double>(stored) / 100);
        // For a clearing this reads back the value set just above: a card with 12.50 points has
        // stored 1250 and FAdjustPoint -12.5, so adjust is -1250 and left is 0.
        const std::int64_t adjust = recordHundredths(*record, "FAdjustPoint", "积分");
        const std::int64_t left = stored + adjust;
        if (left < 0) fail("会员卡积分不足，不能扣减。");
        if (left > kMostHundredths) fail(boundRefusal("剩余积分"));
        // The journal row goes in before the card is updated. Both belong to one transaction, so
        // the row does not remain if the guard below finds the points changed.
        builder.execInsert();
        int64_t changed = 0;
        // Only gains count towards FTotalPoints: an adjust of 300 adds 3.00 to it, while -300
        // leaves it as it was. The sum is made in hundredths and divided by 100.0 and not 100, so
        // that the decimals are kept.
        dataSource().connection()->execute(
            "update t_LS_MemberCard set FLeavePoints = " + SqlHundredths(left) + ", FTotalPoints = (" +
                sqlHundredths("isnull(FTotalPoints, 0)") + " + " + std::to_string(adjust > 0 ? adjust : 0) +
                ") / 100.0 where FCardId = " + key + " and " + sqlHundredths("isnull(FLeavePoints, 0)") + " = " +
                std::to_string(stored),
            &changed);
        if (changed != 1) fail("会员卡 " + key + " 的积分已被其他操作改变，请重试。");
        logMoneyOperation(5, logText);
        dataSource().setComplete();
        return true;
    } catch (...) {
        markSaveFailed();
        return false;
    }
}

// Adds an amount to the stored balance of an older-model card and journals the result. The amount
// may be negative, and the condition in the UPDATE then keeps the balance from falling below zero.
bool MCMaintain::updateFillAmount(const std::shared_ptr<lumo::Dictionary>& record) {
    try {
        resetDataSource(propsString());
        dataSource().setAbort();
        if (!CheckAccess(dataSource(), 3819, 301, 32, "ZarMCardManage.MCMaintain.UpdateFillAmount")) return false;
        if (!record) automation::raise(automation::err::ObjectNotSet, kUpdateSource);
        const int32_t cardId = cardIdOf(*record, "FMembercard");
        const std::string key = std::to_string(cardId);
        // Read before the balance changes; the number and the minimum amount are taken from this
        // row later, while the new balance is read separately.
        auto card = openQuery("Select * From t_LS_MemberCard Where FCardId=" + key);
        if (!hasRow(card)) fail("会员卡 " + key + " 不存在。");
        const std::int64_t cents = recordHundredths(*record, "FFillAmount", "充值金额");
        int64_t changed = 0;
        // The new balance is computed from the stored one in the statement, in
        // whole cents; none goes below zero or beyond what the cents count.
        const std::string stored = "isnull(FLeaveAmountStored, 0)";
        // The same expression is stored and tested, so the limits apply to the very figure that is
        // written. With 80.00 on the card and -100.00 to add, it gives 8000 - 10000 = -2000, and
        // no row is changed.
        const std::string sum = sqlHundredths(stored) + " + " + std::to_string(cents);
        dataSource().connection()->execute("Update t_ls_MemberCard set FLeaveAmountStored = (" + sum +
                                               ") / 100.0\r\n Where FCardId=" + key + " and abs(" + stored +
                                               ") <= " + SqlHundredths(kMostHundredths) + " and " + sum +
                                               " between 0 and " + std::to_string(kMostHundredths),
                                           &changed);
        // The row was found above, so an unchanged one is taken as a limit that was hit: too
        // little money for a negative amount, too large a balance otherwise.
        if (changed != 1) fail(cents < 0 ? std::string("会员卡余额不足。") : boundRefusal("余额"));
        // Read back after the update in the same transaction, so the journal shows the balance the
        // database holds and not one computed here. The column has no name and is fetched by
        // position.
        auto after = openQuery("select isnull(FLeaveAmountStored, 0) from t_LS_MemberCard where FCardId=" + key);
        const double leave = after->value(static_cast<size_t>(0)).toDouble();
        const automation::Variant fill = record->getValue("FFillAmount", "0");
        const std::string logText = std::string("充值：") + "卡号：" + card->value("FNumber").toString() + "," +
                                    "付款方式：" + record->getValue("FSettleName", "").toString() + "," + "充值金额：" +
                                    fill.toString();
        // What the card must keep is the card's own, unless the caller says otherwise.
        auto journal = record->copy();
        // The default is added to a copy, so the caller's record does not gain an entry it did not
        // send.
        if (!journal->lookup("FLeastAmount")) journal->setItem("FLeastAmount", card->value("FLeastAmount"));
        // The balance is passed explicitly, so whatever FLeaveAmountStored the caller's record
        // carries is not used for the journal.
        writeCardConsume(cardId, 17, *journal, leave);
        logMoneyOperation(5, logText);
        dataSource().setComplete();
        return true;
    } catch (...) {
        markSaveFailed();
        return false;
    }
}

// Builds the t_LS_ChangePoint row from the caller's record, mapping FCardId to FMemberCard and
// taking the operator from the session. FAdjustPoint is used when present; otherwise FLeavePoints
// is taken with its sign turned, so 30 remaining points become -30. With neither, the entry stays
// absent and is later read as 0.
std::shared_ptr<lumo::Dictionary> MCMaintain::buildChangePointRecord(const lumo::Dictionary& source, int16_t operate) {
    auto record = lumo::Dictionary::create();
    record->setItem("FMemberCard", source.item("FCardId"));
    record->setItem("FOperateType", operate);
    record->setItem("FOperater", userID());
    // The journal row holds the hundredths the card is changed by.
    if (source.lookup("FAdjustPoint"))
        record->setItem("FAdjustPoint", amountOfHundredths(recordHundredths(source, "FAdjustPoint", "积分")));
    else if (source.lookup("FLeavePoints"))
        record->setItem("FAdjustPoint", -amountOfHundredths(recordHundredths(source, "FLeavePoints", "剩余积分")));
    // Optional values are copied only when the source has them, so an absent rebate or note is not
    // turned into a zero or an empty text.
    if (source.lookup("FRebateAmount"))
        record->setItem("FPRAmount", amountOfHundredths(recordHundredths(source, "FRebateAmount", "返利金额")));
    if (source.lookup("FNote")) record->setItem("FNote", source.item("FNote"));
    return record;
}

// Operation 3 is never journaled, nor is a record whose FIsSaving is absent or empty. The flag may
// come as text or as a value; of the texts only "1", "True", "true" and "-1" count as set.
void MCMaintain::journalIfSaving(const automation::Variant& cardId, int16_t operate, const lumo::Dictionary& record) {
    if (operate == 3) return;
    const automation::Variant saving = record.item("FIsSaving").value();
    if (saving.isEmptyOrNull()) return;
    const bool isSaving =
        saving.isString() ? saving.toString() == "1" || isTrueText(saving.toString()) : saving.toBool();
    // The journal of the older model keeps whole-number card ids: a card
    // that has none cannot be journaled, and the save fails with it.
    if (isSaving) writeCardConsume(cardId.toLong(), operate, record);
}

// Inserts one row into t_LS_CardConsume. The balance is leaveAfter when given, otherwise the
// record's FLeaveAmountStored. Nothing is caught here, so a bad amount or a failed insert makes
// the calling updater return false.
void MCMaintain::writeCardConsume(int32_t cardId, int16_t operate, const lumo::Dictionary& record,
                                  std::optional<double> leaveAfter) {
    // Counted in whole cents: what may still be spent is the balance less
    // what the card must keep, to the cent.
    const std::int64_t leave =
        leaveAfter ? hundredthsOf(*leaveAfter, "余额") : recordHundredths(record, "FLeaveAmountStored", "余额");
    const std::int64_t least = recordHundredths(record, "FLeastAmount", "最低余额");
    auto journal = lumo::Dictionary::create();
    journal->setItem("FMemberCard", cardId);
    journal->setItem("FOperateType", static_cast<int32_t>(operate));
    journal->setItem("FOperater", userID());
    journal->setItem("FConsumeAmount", amountOfHundredths(recordHundredths(record, "FFillAmount", "充值金额")));
    journal->setItem("FNetAmount", amountOfHundredths(recordHundredths(record, "FNetAmount", "实付金额")));
    // A negative balance is journaled as 0.
    journal->setItem("FLeaveAmount", leave > 0 ? amountOfHundredths(leave) : 0.0);
    // With a balance of 100.00 and a minimum of 30.00 this is 70.00; with a balance of 20.00 it
    // would be -10.00 and is written as 0.
    journal->setItem("FLeaveConsumeAmount", leave - least > 0 ? amountOfHundredths(leave - least) : 0.0);
    // The time is taken from this machine's clock, not from the database server.
    journal->setItem("FOperateTime", vb::Now());
    journal->setItem("FNote", record.getValue("FNote", ""));
    const automation::Variant settle = record.getValue("FSettleType", "0");
    // An empty text is treated as 0 and tested first, so that it is not handed to the number
    // conversion.
    journal->setItem("FSettleType", settle.toString().empty() ? 0 : static_cast<int32_t>(settle.toInteger()));
    // Uses a builder of its own, because the caller's is set up for another table; with the same
    // data source the row belongs to the same save.
    CommandBuilder builder;
    builder.initClassDataEnv(dataSourcePtr());
    builder.create("t_LS_CardConsume", journal);
    builder.describField("FMemberCard", adInteger);
    builder.describField("FOperateType", adInteger);
    builder.describField("FOperater", adInteger);
    builder.describField("FConsumeAmount", adDouble);
    builder.describField("FNetAmount", adDouble);
    builder.describField("FLeaveAmount", adDouble);
    builder.describField("FLeaveConsumeAmount", adDouble);
    builder.describField("FOperateTime", adDate);
    builder.describField("FNote", adVarChar, 1000);
    builder.describField("FSettleType", adInteger);
    builder.execInsert();
}

// ---- late-bound form ---------------------------------------------------------------

bool MCMaintain::updateMCInfoLate(automation::Variant& obj, automation::Variant& code, std::optional<int16_t> operate) {
    // The code may arrive as a number or as text and is turned into text, since the table is
    // searched by text. A left-out operation is passed on as 0.
    return updateMCInfo(obj, code.toString(), operate.value_or(0));
}

}  // namespace QelMCardManage
