#pragma once
// VIPMaintain ("QelMMCBaseData.VIPMaintain", also "ZarMMCBaseData.VIPMaintain"):
// lists, reads, checks, creates, updates, deletes and disables the two kinds
// of member-card base data: member cards (BaseNumber "50") and card types
// ("51"). The card-type and member-card windows, the card desk and the
// lookup lists create it per operation and call it late-bound:
//
//   auto tier = automation::CreateObject("QelMMCBaseData.VIPMaintain");
//   tier->let("BaseNumber", "51");
//   tier->call("Create", record);                  // record: lumo::Dictionary (see MCTypeInfo.h, MCInfo.h)
//   tier->call("Update", record);                  // found by FTypeId_old / FCardId_old
//   tier->call("Delete", "01");                    // False, shown, when in use or gone; with blBatchDel
//                                                  // False and the cause left in Err, unshown
//   tier->call("SetItemDeleted", "'01','02'", 1);  // disable (1) or enable (0) a quoted key list
//   auto list = tier->call("GetList", "", "FNumber", true);  // Vector of row dictionaries
//   auto detail = tier->call("GetDetail", "01");   // the row with its rule sets, or Nothing
//
// A save (Create, Update, Delete, SetItemDeleted) is one transaction with its
// follow-up writes and its operation log line (MCM0001 cards, MCM0002 card
// types): a failing statement leaves nothing, and its error reaches the
// caller (Delete shows it through the host's notice service and answers
// False; a batch's Delete leaves it in Err for the window that tells the
// batch's outcome: in use 0x80044048, deleted meanwhile error 5). Update refuses an old key that matches no row, and a record that
// carries the record as its window read it (host::RecordAsReadKey) when a
// value it writes was changed since (host/RecordAsRead.h). A refused modify
// right (Update, SetItemDeleted) or delete right answers False with nothing
// written. Keys, values and
// column names from outside go into SQL quoted or checked; the caller's
// filters and orders are SQL of the caller and run as given.
//
// The class has no TransMode: the call monitor does not watch it, and each
// save runs in a transaction of its own unless the caller's unit of work
// already holds one, which it then joins.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "QelMCardManage/MemberServiceFrame.h"
#include "QelMMCBaseData/IBaseDataInfo.h"
#include "automation/Variant.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Dictionary;
}

namespace QelMMCBaseData {

class VIPMaintain : public QelMCardManage::MemberServiceFrame {
public:
    VIPMaintain();
    const automation::ClassInfo& classInfo() const override;

    // A new plug-in for BaseNumber (nullptr for a number other than 50 and 51).
    std::shared_ptr<IBaseDataInfo> instanceClassByNumber();
    bool create(const std::shared_ptr<lumo::Dictionary>& properties, const std::string& loginProperties = {});
    bool update(const std::shared_ptr<lumo::Dictionary>& properties, const std::string& loginProperties = {});
    bool remove(const std::string& itemID, bool batchDelete = false);
    std::string getListSql(const std::string& filter = {}, const std::string& order = {}, int32_t options = 0);
    // nullptr when the query gives no recordset; the recordset (package
    // false) or a lumo::Vector of row dictionaries.
    automation::ObjectPtr getList(const std::string& filter = {}, const std::string& order = {}, bool package = false,
                                  int32_t options = 0);
    // The record with its sub-objects, or nullptr.
    std::shared_ptr<lumo::Dictionary> getDetail(const std::string& value, const std::string& filter = {});
    // A ReturnCollection ("ZarVBF.ReturnCollection"): ReturnOK, the row count
    // and the rows when the column holds the value. `column` must be a plain
    // column name (error 5 otherwise).
    automation::ObjectPtr existCheck(const std::string& column, const std::string& value);
    // Disables (1) or enables (0) the records of a quoted key list ('A','B');
    // only FDeleted changes. Error 5 for a list that is not quoted keys.
    bool setItemDeleted(const std::string& itemIDs, int32_t flag);
    // Whether business data refer to the object (the account set's
    // sp_ObjectInUsed_Retail); error 0x80044041 when the account set has no
    // such procedure.
    bool isObjectInUsed(int32_t objectType, const automation::Variant& objectID);
    const std::string& baseNumber() const { return baseNumber_; }
    void setBaseNumber(const std::string& number) { baseNumber_ = number; }
    automation::ObjectPtr getDicDetail(const automation::Variant& record);
    std::shared_ptr<ado::Recordset> getAnyRecordset(const std::string& sql);

    // The function id of the operation log for the chosen kind.
    const std::string& logFunctionID() const { return logFunctionID_; }

private:
    std::shared_ptr<IBaseDataInfo> plugIn();
    int32_t rightsObjectID() const;
    std::string listText(IBaseDataInfo& plugIn, const std::string& filter, const std::string& order, int32_t options);
    bool checkObjectInUse(int32_t objectType, const std::string& objectID);
    // The record of the key as GetDetail reads it (with its sub-objects), or nullptr.
    std::shared_ptr<lumo::Dictionary> storedRecord(IBaseDataInfo& plugIn, const std::string& key,
                                                   const std::string& filter = {});
    void resetFor(const std::string& loginProperties);

    // Late-bound forms.
    automation::Variant instanceLate();
    bool createLate(const automation::Variant& properties, std::optional<std::string> loginProperties);
    bool deleteLate(const std::string& itemID, std::optional<bool> batchDelete);
    bool updateLate(const automation::Variant& properties, std::optional<std::string> loginProperties);
    std::string getListSqlLate(std::optional<std::string> filter, std::optional<std::string> order,
                               std::optional<bool> package, std::optional<int32_t> options);
    automation::Variant getListLate(std::optional<std::string> filter, std::optional<std::string> order,
                                    std::optional<bool> package, std::optional<int32_t> options);
    automation::Variant getDetailLate(const std::string& value, std::optional<std::string> filter);
    automation::Variant existCheckLate(const std::string& column, const std::string& value);
    automation::Variant getAnyRecordsetLate(const std::string& sql);

    std::string baseNumber_;
    std::string logFunctionID_;
};

}  // namespace QelMMCBaseData
