#pragma once
// MCMaintain ("QelMCardManage.MCMaintain"): the member-card middle tier
// through which the other components read member cards and run card
// operations on the account set. The card desk tests card numbers,
// passwords and card types with it, fills its lookup lists (GetTableInfo) and
// sends the whole SQL batch of every points and stored-value operation
// through ExecuteSQL; most member-card queries of the system run through
// ExecQuery (by way of ExecMCQuery and GetMCFieldValue).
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
#include "automation/Variant.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Dictionary;
}

namespace QelMCardManage {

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
    // Amount text to stored balance text ("0" on any error) and back ("" on any error).
    static std::string encryptAmtText(const std::string& amount);
    static std::string decryptAmtText(const std::string& stored);

private:
    automation::ObjectPtr package(const std::shared_ptr<ado::Recordset>& recordset, bool package);

    // Late-bound forms (optional arguments left out arrive as 0, False or "";
    // bPackage as True).
    bool checkCardExistLate(const std::string& cardNumber, std::optional<std::string> filter);
    automation::Variant getListLate(const std::string& sql, std::optional<int32_t> options,
                                    std::optional<std::string> filter, std::optional<std::string> order,
                                    std::optional<bool> package);
    automation::Variant getTableInfoLate(const automation::Variant& typeID, const std::string& filter,
                                         std::optional<bool> package);

    std::string baseNumber_;
};

}  // namespace QelMCardManage
