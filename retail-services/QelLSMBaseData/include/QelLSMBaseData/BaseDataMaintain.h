#pragma once
// BaseDataMaintain ("QelLSMBaseData.BaseDataMaintain", also created as
// "ZarLSMBaseData.BaseDataMaintain"): the middle tier behind the retail
// base-data windows. One class serves every retail base-data type: POS
// terminals 47, shifts 48, cashiers 49, POS function keys 620, counters 621,
// salesclerks 622, shop groups 623, payment types 624, non-sale income 625,
// counter fees 626. The caller names the type once per thread (BaseNumber)
// and reads the type's catalogue row (GetBaseData); every object of the
// library on that thread then works on that type.
//
//   auto tier = automation::CreateObject("QelLSMBaseData.BaseDataMaintain");
//   tier->let("BaseNumber", "621");
//   tier->call("GetBaseData", 621);                 // BaseTable T_Pos_Counter, BaseName 柜台
//   Variant record(counter);                        // FNumber, FName, ... ; "CheckRepeate" (a query), ...
//   Variant key = tier->call("Create", byRef(record));   // the new FItemID; "Repeate": nothing written
//   tier->call("Update", byRef(record));            // the record whose key is in "FlagValue"
//   tier->call("SetItemDeleted", key, 1);           // disabled (0 again enables it)
//   if (!tier->call("CheckObjectInUsed", 621, key).toBool()) tier->call("Delete", key);
//   auto rows = tier->call("GetList", 0, "FDeleted='0'", "FNumber", true);   // a list vector
//
// Every write (Create, Update, Delete, SetItemDeleted, SetRegStatus,
// SaveItemRight, UpdatePOSFun, UpdateCompose) is one transaction with its
// operation log row ("A00701"): all of it or nothing, also for an object
// created plainly; inside a unit of work that holds a transaction it joins
// that one. A new record's number (one more than the table's highest key)
// is taken inside that transaction. The writes of a type use the type's own
// table: a catalogue row read for another type is read again. Shifts (48)
// have no table settings and are refused by the generic writes.
//
// Errors reach the caller: the database's, and the tier's own numbered
// ones (0x80044040 duplicate, 0x80044041 a record gone or no in-use
// procedure, 0x80044042 rights without a type, 0x80044044 a key or list of
// the wrong type), with the source "ZarLSMBaseData.BaseDataMaintain.<member>"
// or the command builder's. "Repeate" and "CreateFail" are results.
// Keys and values from outside go into SQL quoted or checked; filter and
// order texts and "CheckRepeate", "UpdateSQL" and ExecuteQuery texts are
// SQL of the caller, run as given. An update that carries the row as its
// window read it from the list (host::RecordAsReadKey; a shop group's with
// its branches), a function key that carries its row so, and an
// UpdateCompose given the settings its batch writes as read are refused with
// host::RecordChangedError when another clerk changed them since.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QelMCardManage/MemberServiceFrame.h"
#include "automation/Variant.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado
namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo

namespace QelLSMBaseData {

class IBaseDataInfo;

class BaseDataMaintain : public QelMCardManage::MemberServiceFrame {
public:
    BaseDataMaintain();
    const automation::ClassInfo& classInfo() const override;

    // ---- the type ------------------------------------------------------------------------
    // The thread's type number as text; Let converts the text (error 13, and
    // no change, for a text that is no number).
    std::string baseNumber() const;
    void setBaseNumber(const automation::Variant& number);
    // The type's catalogue row: "BaseTable" and "BaseName" (empty without a
    // row), which become the thread's table and name.
    std::shared_ptr<lumo::Dictionary> getBaseData(int32_t number);
    // A new info object of the thread's type (nullptr for another number);
    // its creation makes the type's settings current.
    std::shared_ptr<IBaseDataInfo> instantiationClassByNumber();
    // The host's rights check of the retail base-data windows (group 3819).
    bool accessCheckPre(int32_t& accessType);

    // ---- writes ----------------------------------------------------------------------------
    // The new key (also put into the record under the key column), Empty for
    // a shop group, "Repeate" or "CreateFail". loginProperties: the login
    // properties string to use, the object's own when empty.
    automation::Variant create(const std::shared_ptr<lumo::Dictionary>& record,
                               const std::string& loginProperties = {});
    // True, or "Repeate". existsID above 0 names the record to change
    // (else the record's "FlagValue"); 0x80044041 when it is gone.
    automation::Variant update(const std::shared_ptr<lumo::Dictionary>& record, const std::string& loginProperties = {},
                               int32_t existsID = 0);
    bool deleteItem(const automation::Variant& itemID);
    // 1 disables the record, 0 enables it again; answers 0.
    int32_t setItemDeleted(const automation::Variant& key, int32_t opFlag);
    // Unregisters a POS terminal (FRegeditFlag 0, no HostIP); answers 1.
    int32_t setRegStatus(const automation::Variant& itemID);
    // Runs the text (the shop-group or shift window's save batch) as one
    // transaction. `settingsAsRead`: the point-of-sale settings the batch
    // writes as the window read them (host/SettingsAsRead.h), compared first.
    void updateCompose(const std::string& sql, const lumo::Dictionary* settingsAsRead = nullptr);
    // The next FItemID of the thread's type: 1 more than the highest (1 for
    // an empty table); 0 for a type numbered otherwise; -1 when the query
    // gives no recordset. Only a proposal: a save takes the number again.
    automation::Variant getMaxValue();
    // The caller's SQL on the data source's connection.
    std::shared_ptr<ado::Recordset> executeQuery(const std::string& sql);

    // ---- data rights -------------------------------------------------------------------------
    // Takes the user out of every enabled item's list and the type's
    // catalogue row, and with `authorise` grants the listed items ((3,7),
    // operFlag 0) or all enabled items (operFlag 1) and the type again; one
    // transaction: a failed grant leaves the rights as they were.
    void saveItemRight(const std::string& loginProperties, int32_t typeID, int32_t userID,
                       const std::string& checkItems, int32_t operFlag, bool authorise);
    // Every item of the type with FChecked 1 where the user holds the right.
    std::shared_ptr<ado::Recordset> getRightList(const std::string& loginProperties, int32_t typeID, int32_t userID);
    // Whether the user (the logged-in one for 0) holds the right on the
    // branch shop (46) or cashier (any other type) with the code.
    bool checkItemHaveRight(const std::string& loginProperties, const std::string& number, int32_t typeID,
                            int32_t userID = 0);

    // ---- lookups ---------------------------------------------------------------------------------
    // The price now: a promotion price in force before the retail price, the
    // shop's own row before the row for all shops (0); 0 when there is none.
    double getRetailPrice(int32_t branchShop, int32_t item, int32_t unit);
    std::string getBarCode(int32_t item, int32_t unit);  // "0" for none
    std::shared_ptr<ado::Recordset> getUnitID(int32_t item);
    // The login branch as a list of one record; nullptr when the login has
    // no branch. Always the login branch, whatever getSelf. A query that
    // fails raises.
    std::shared_ptr<lumo::Vector> getBranch(bool getSelf = false);
    // The enabled branches of a shop group (1: all shops), by code.
    std::shared_ptr<lumo::Vector> getBranchInShopCompose(const automation::Variant& shopComposeID);
    bool branchUsedOther(int32_t branchID, const std::string& groupID);
    // Writes the changed function keys (HasChange "1") in one transaction.
    // A changed key that carries its row as the list read it
    // (host::RecordAsReadKey) is refused when another clerk changed what it
    // writes since; each key written then carries its row as stored, for a
    // later save over it.
    void updatePOSFun(const std::shared_ptr<lumo::Vector>& functionKeys);
    int32_t getMaxFItemID();
    // Whether business data refer to the record; raises when that cannot
    // be told (no procedure: 0x80044041 "sp_ObjectInUsed Not Found").
    bool checkObjectInUsed(int32_t objectType, const automation::Variant& itemID);

    // ---- record queries -------------------------------------------------------------------------
    // "Select * From (<the type's query>) VW [Where (filter)] [Order By order]":
    // a list vector with package, else the recordset; nullptr without one.
    automation::ObjectPtr getList(int32_t options = 0, const std::string& filter = {}, const std::string& order = {},
                                  bool package = false, int32_t userID = 0);
    // The first enabled record whose field has the value, as a dictionary; nullptr when none.
    std::shared_ptr<lumo::Dictionary> getDetail(const std::string& name, const automation::Variant& value,
                                                const std::string& filter = {}, int32_t queryType = 0);
    // A "ZarVBF.ReturnCollection": ReturnOK, ReturnValue (the number of
    // records, -1 for none) and ReturnObject (their list vector).
    automation::ObjectPtr existCheck(const std::string& name, const automation::Variant& value);

private:
    std::shared_ptr<IBaseDataInfo> requireInfo(const char* member);
    void refuseShifts(const char* member) const;
    void readCatalogueFor(int32_t number);
    std::string keyCondition(const automation::Variant& key, const char* member) const;
    std::shared_ptr<lumo::Dictionary> prepareProperties(const std::shared_ptr<lumo::Dictionary>& record) const;
    // The record of a type with the key as its windows read it, read again:
    // its row of the type's list (query type 0) and, for a shop group, the
    // group's branches (FBranchID: GetBranchInShopCompose's ids, each
    // followed by ","); nullptr when it is gone.
    std::shared_ptr<lumo::Dictionary> readAgain(int32_t type, IBaseDataInfo& info, const automation::Variant& key,
                                                const char* member);
    // A save of a record that carries the record as its window read it
    // (host::RecordAsReadKey) is refused when one of `columns` differs now.
    void refuseChangedSinceRead(int32_t type, IBaseDataInfo& info, const lumo::Dictionary& record,
                                const automation::Variant& key, const std::vector<std::string>& columns,
                                const char* member);
    bool queryHasRows(const std::string& sql);
    void writeLog(const std::string& text);
    std::shared_ptr<ado::Recordset> openQuery(const std::string& sql);

    // Late-bound forms.
    automation::Variant createLate(automation::Variant& record, automation::Variant& loginProperties);
    automation::Variant updateLate(automation::Variant& record, const automation::Variant& loginProperties,
                                   std::optional<int32_t> existsID);
    bool deleteLate(automation::Variant& itemID) { return deleteItem(itemID); }
    int32_t setItemDeletedLate(automation::Variant& key, int32_t opFlag) { return setItemDeleted(key, opFlag); }
    int32_t setRegStatusLate(automation::Variant& itemID) { return setRegStatus(itemID); }
    automation::Variant getListLate(std::optional<int32_t> options, std::optional<std::string> filter,
                                    std::optional<std::string> order, std::optional<bool> package,
                                    std::optional<int32_t> userID);
    automation::Variant getDetailLate(const std::string& name, const automation::Variant& value,
                                      std::optional<std::string> filter, std::optional<int32_t> queryType);
    automation::Variant checkItemHaveRightLate(const std::string& loginProperties, const std::string& number,
                                               int32_t typeID, std::optional<int32_t> userID);
    automation::Variant getBranchLate(std::optional<bool> getSelf);
    automation::Variant updatePOSFunLate(automation::Variant& functionKeys);
    automation::Variant updateComposeLate(const std::string& sql, const automation::Variant& settingsAsRead);
    automation::Variant instantiationLate();
};

}  // namespace QelLSMBaseData
