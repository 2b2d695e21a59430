#pragma once
// MCMaintain ("QelMCardManage.MCMaintain"): the member-card middle tier
// through which the other components read member cards and run card
// operations on the account set. The card desk tests card numbers,
// passwords and card types with it, fills its lookup lists (GetTableInfo) and
// sends the whole SQL batch of every points and stored-value operation
// through ExecuteSQL; most member-card queries of the system run through
// ExecQuery (by way of ExecMCQuery and GetMCFieldValue). The card desk
// changes a member's card with ChangeMemberCard. The members of the older
// card model (t_LS_MemberCard and its journals: MakeCard, GetNextMCNumber,
// GetPRInfo, QueryMCInfo, UpdateMCInfo) are the host add-ons' interface.
//
// It declares TransMode 2 (requires a transaction): created through the
// host's object factory, each call is a unit of work that commits when the
// call leaves after setComplete and rolls back otherwise. The card values
// given to its queries go into the SQL quoted (callers pass them as typed,
// without doubling quotes themselves).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "QelMCardManage/MemberServiceFrame.h"
#include "QelMCardManage/MoneyOperation.h"
#include "automation/Variant.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Dictionary;
}

namespace QelMCardManage {

class CommandBuilder;
class HeadOfficeDecision;

class MCMaintain : public MemberServiceFrame {
public:
    MCMaintain();
    const automation::ClassInfo& classInfo() const override;

    // True when the card number is in T_Pos_VipRecord; a filter (an SQL
    // condition of the caller) narrows the test.
    bool checkCardExist(const std::string& cardNumber, const std::string& filter = {});
    // True when the card's password is the given text (a card without a
    // password matches the empty text).
    bool checkPassword(const automation::Variant& cardNumber, const std::string& password);
    // Rows of the caller's query, narrowed by a filter and ordered: a list
    // vector of record dictionaries (package), or the recordset; nullptr when
    // the query gives no recordset.
    automation::ObjectPtr getList(const std::string& sql, int32_t options = 0, const std::string& filter = {},
                                  const std::string& order = {}, bool package = true);
    // Nothing (an empty Variant).
    automation::Variant querySavingList() { return {}; }

    // ---- change of card ----------------------------------------------------
    // Moves the old card's balance and points onto the new card, journals
    // the move on both cards ("换卡减值"/"换卡加值", "换卡冲减积分"/"换卡奖励积分",
    // the branch totals), voids the old card with no balance and no points
    // left, copies the member's data onto the new card and makes it valid;
    // logs "会员卡换卡" and, at a branch sharing cards, queues the same move for
    // head office (code 6), which applies it to its own copies. The queue is
    // sent once the change has committed: at once when the call's own
    // transaction ended it, else by the caller after the host's unit of work
    // (ReplayWaitingChanges), as the card desk does. The
    // balances are read inside the write transaction and the card rows are
    // written under a guard on what was read. 1 after the change; -1 with
    // nothing written (the reason in Err) when a card is missing, the old
    // card is not in use or lost (status 0 or 2), the new card is issued or
    // of another type, a balance does not decrypt, or the right is refused.
    // Equal numbers change the card type of `itemID` to `newCardType` (1; -1
    // when the card or the type is missing). Raises nothing.
    int32_t changeMemberCard(const automation::Variant& itemID, const std::string& oldNumber,
                             const std::string& newNumber, const std::string& newCardType);

    // ---- older card model --------------------------------------------------
    // Issues a card row (FNumber, FMemberType, FPassword, FAvailableFrom,
    // FAvailableTo; state 0; the member type's FLeastAmount) and logs "制卡:".
    // False, nothing written, for a number already issued, a refused right
    // or any error.
    bool makeCard(const std::shared_ptr<lumo::Dictionary>& record);
    // The highest card number plus one at its width ("0001" for none; "" past
    // the ceiling of its width). The number is taken again by MakeCard,
    // which refuses it when another card took it meanwhile.
    std::string getNextMCNumber();
    // The rebate step for a points balance (FPointValue, FRebateAmount): the
    // largest threshold not above it; nullptr when below every threshold.
    automation::ObjectPtr getPRInfo(double leavePoints);
    // Cards with state 1 and points left, narrowed by the filter record's
    // AvailableB/E, SendCardDateB/E (dates), NumberB/E (texts), PointB/E
    // (numbers) and ordered by its OrderBy; a list vector. Error 0x80044043
    // "缺少数据包" without a record.
    automation::ObjectPtr queryMCInfo(const std::shared_ptr<lumo::Dictionary>& filter);
    // One operation on the older card model by code: "6" member data, "1"
    // issue, "2" points adjustment, "3" points clearing of a list, "4" status
    // and validity of a member card (T_Pos_VipRecord; the card desk's
    // operations 4 loss, 5 restore, 6 void, 10 extension test the card's
    // status again inside the write, see MCMaintainCardUpdates.cpp: a refusal
    // answers False with the reason in Err), "7" top-up. Each runs
    // with its journal and its log line as one transaction. `obj` is
    // replaced by the points record (2), its items by theirs (3), and
    // cleared after a successful 1, 4 or 6. False, nothing written, for an
    // unknown code, a missing card, a refused right or a failed write.
    bool updateMCInfo(automation::Variant& obj, const std::string& code, int16_t operate = 0);
    const std::string& baseNumber() const { return baseNumber_; }
    void setBaseNumber(const std::string& number) { baseNumber_ = number; }
    // 2, RequiresTransaction.
    int32_t transMode() const { return 2; }
    // The type name of a card whose validity has not ended, else "".
    std::string getCardTypeName(const std::string& cardNumber);
    // True when the card has the given card type.
    bool checkCardTypeEqual(const std::string& newCardNumber, const std::string& oldCardType);
    // A lookup list by type: 1 gifts, 4 items, 5 warehouses, 10 auxiliary
    // items, 34 settlement methods, 501 card types; narrowed by a filter.
    // nullptr when it has no row; a list vector (package) or the recordset.
    automation::ObjectPtr getTableInfo(const automation::Variant& typeID, const std::string& filter,
                                       bool package = true);
    // Runs the caller's SQL batch as the unit of work of the login in sDsn.
    // A batch whose statement fails leaves none of its changes; the error is
    // raised again with the source "ZarMCardManage.MCMaintain.ExecuteSQL".
    void executeSQL(const std::string& dsn, const std::string& sql);
    // A money operation of the card windows as one unit of work: its
    // identifier, its batch, its "MCM0001" log row and, at a branch sharing
    // cards, head office's part; or none of them. With `headOffice` (a
    // branch sharing cards) head office decides first where it can
    // (HeadOfficeDecision.h), and the shop commits only after head office
    // did; where head office did not decide, an operation that spends is
    // refused with its head-office message and another waits in the queue
    // for head office. A log row that cannot be written refuses the save
    // ("操作日志未能写入，本次操作没有保存：" and the reason, in the user's
    // language); an identifier that is there already refuses it with the
    // key's error. Errors are raised again like executeSQL's.
    void saveMoneyOperation(const std::string& dsn, const MoneyOperation& operation,
                            HeadOfficeDecision* headOffice = nullptr);
    // The recordset of the caller's query (closed for a statement without
    // rows); no marks, errors go to the caller.
    std::shared_ptr<ado::Recordset> execQuery(const std::string& sql);

    // The inner query of a lookup list type ("" for an unknown type).
    static std::string tableInfoQuery(int32_t typeID);

protected:
    // The text run on the data source's connection; no reset, no marks.
    std::shared_ptr<ado::Recordset> openQuery(const std::string& sql);
    // The record without its "ExtendProperties" (a copy when it has them).
    static std::shared_ptr<lumo::Dictionary> cloneWithoutExtend(const std::shared_ptr<lumo::Dictionary>& record);
    // Amount text to stored balance text and back. A text that is no amount,
    // or a stored text that does not read as one, raises: a balance is never
    // written or read as 0 because it could not be read.
    static std::string encryptAmtText(const std::string& amount);
    static std::string decryptAmtText(const std::string& stored);

private:
    struct CardUpdate;
    bool runCardUpdate(const CardUpdate& update, automation::Variant& obj, int16_t operate);
    bool updateRecord(const CardUpdate& update, CommandBuilder& builder,
                      const std::shared_ptr<lumo::Dictionary>& record, int16_t operate, std::string logText);
    bool updateChangePoint(CommandBuilder& builder, const std::shared_ptr<lumo::Dictionary>& record, int32_t objectID,
                           bool clearing, const std::string& logText);
    bool updateFillAmount(const std::shared_ptr<lumo::Dictionary>& record);
    std::shared_ptr<lumo::Dictionary> buildChangePointRecord(const lumo::Dictionary& source, int16_t operate);
    void journalIfSaving(const automation::Variant& cardId, int16_t operate, const lumo::Dictionary& record);
    void writeCardConsume(int32_t cardId, int16_t operate, const lumo::Dictionary& record,
                          std::optional<double> leaveAfter = std::nullopt);
    int32_t userID();
    // The "MCM0001" row of a money operation, inside its transaction; raises
    // "操作日志未能写入，本次操作没有保存：" with the reason when it cannot be
    // written, so that the operation is refused with it.
    void logMoneyOperation(int16_t logType, const std::string& text);
    // Refuses a save whose rows as read (MoneyOperation.h) changed since.
    void refuseChangedRows(const std::vector<RowAsRead>& rows);

    automation::ObjectPtr package(const std::shared_ptr<ado::Recordset>& recordset, bool package);

    // Late-bound forms (optional arguments left out arrive as 0, False or "";
    // bPackage as True).
    bool checkCardExistLate(const std::string& cardNumber, std::optional<std::string> filter);
    automation::Variant getListLate(const std::string& sql, std::optional<int32_t> options,
                                    std::optional<std::string> filter, std::optional<std::string> order,
                                    std::optional<bool> package);
    automation::Variant getTableInfoLate(const automation::Variant& typeID, const std::string& filter,
                                         std::optional<bool> package);
    bool makeCardLate(automation::Variant& record);
    automation::Variant getPRInfoLate(double leavePoints);
    automation::Variant queryMCInfoLate(automation::Variant& filter, std::optional<bool> package);
    bool updateMCInfoLate(automation::Variant& obj, automation::Variant& code, std::optional<int16_t> operate);

    std::string baseNumber_;
};

}  // namespace QelMCardManage
