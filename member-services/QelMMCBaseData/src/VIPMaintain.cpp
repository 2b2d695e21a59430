/*
 * Maintains member-card base data, with BaseNumber choosing the IBaseDataInfo plug-in that
 * supplies the table, key column, query and follow-up writes. Late-bound calls enter through the
 * Late forms, which fill in defaults and hand over to the typed methods. The writing methods start
 * by marking the data source aborted, do their work in one host::WriteTransaction and reach commit
 * and setComplete only at the end, so that leaving early keeps nothing. BaseNumber must be set
 * before they are called, since the plug-in, the rights object and the log's function ID depend on
 * it.
 */
#include "QelMMCBaseData/VIPMaintain.h"

#include <cctype>

#include "MCInfo.h"
#include "MCTypeInfo.h"
#include "QelMCardManage/CommandBuilder.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "QuotedKeyList.h"
#include "RecordValues.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Parameter.h"
#include "ado/Parameters.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/NoticeGlobal.h"
#include "host/RecordAsRead.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace QelMMCBaseData {

namespace {

using QelMCardManage::CheckAccess;
using QelMCardManage::CommandBuilder;
using QelMCardManage::GetLocalHostName;
using QelMCardManage::GetLocalIP;
using QelMCardManage::SqlString;
using QelMCardManage::WriteOperationLog;

// Arguments of CheckAccess: the group is the same for both base numbers, the object within it
// comes from rightsObjectID, and the operation is one of the constants below.
constexpr int32_t kRightsGroup = 3819;
constexpr int32_t kRead = 1;
constexpr int32_t kModify = 4;
constexpr int32_t kDelete = 8;
// The error a deletion of a card in use raises (its cause for a batch in Err).
constexpr int32_t kInUse = static_cast<int32_t>(0x80044048u);

// A plain column name: letters, digits and underscores, not starting with a digit.
bool isPlainName(const std::string& name) {
    // ExistCheck puts the column name into its SQL unquoted, so this test is what limits it to a
    // single identifier. The cast is needed because isdigit is undefined for negative char values.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    // Bytes from 0x80 up pass, so a multi-byte column name is accepted; a blank, dot, bracket or
    // quote is not.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c < 0x80) return false;
    return true;
}

// The record as it is written: without "ExtendProperties" and the columns
// named; the caller's record is never changed.
std::shared_ptr<lumo::Dictionary> cloneForWrite(const std::shared_ptr<lumo::Dictionary>& record,
                                                const std::vector<std::string>& kept = {}) {
    // With nothing to leave out, the result is the caller's own object and not a copy, so whatever
    // receives it must not alter it.
    bool copy = record->lookup("ExtendProperties");
    for (const auto& column : kept) copy = copy || record->lookup(column);
    if (!copy) return record;
    auto written = record->cloneAll();
    written->remove("ExtendProperties");
    for (const auto& column : kept) written->remove(column);
    return written;
}

// An object of another class fails the cast and raises ObjectNotSet here, before the typed method
// touches the data source.
std::shared_ptr<lumo::Dictionary> asRecord(const automation::Variant& value) {
    auto record = std::dynamic_pointer_cast<lumo::Dictionary>(value.toObject());
    if (!record) automation::raise(automation::err::ObjectNotSet, "QelMMCBaseData.VIPMaintain");
    return record;
}

}  // namespace

VIPMaintain::VIPMaintain() : MemberServiceFrame(Keeps::PropsString) {}

const automation::ClassInfo& VIPMaintain::classInfo() const {
    // Built once, at the first call, and shared by all instances. Late-bound callers use these
    // names as text, so changing one breaks them while the C++ still compiles. Delete maps to
    // remove because delete is a C++ keyword.
    static const automation::ClassInfo info = automation::ClassInfo::build<VIPMaintain>("VIPMaintain", [](auto& c) {
        c.method("InstanceClassByNumber", &VIPMaintain::instanceLate);
        c.method("Create", &VIPMaintain::createLate);
        c.method("Delete", &VIPMaintain::deleteLate);
        c.method("Update", &VIPMaintain::updateLate);
        c.method("GetListSql", &VIPMaintain::getListSqlLate);
        c.method("GetList", &VIPMaintain::getListLate);
        c.method("GetDetail", &VIPMaintain::getDetailLate);
        c.method("ExistCheck", &VIPMaintain::existCheckLate);
        c.method("SetItemDeleted", &VIPMaintain::setItemDeleted);
        c.method("IsObjectInUsed", &VIPMaintain::isObjectInUsed);
        c.property("BaseNumber", &VIPMaintain::baseNumber, &VIPMaintain::setBaseNumber);
        c.method("GetDicDetail", &VIPMaintain::getDicDetail);
        c.method("GetAnyRecordset", &VIPMaintain::getAnyRecordsetLate);
    });
    return info;
}

// Picks the plug-in for BaseNumber and, as a side effect, sets logFunctionID_ for the operation
// log, so a method that logs has to come through here first. Another number gives nullptr and
// leaves logFunctionID_ alone: after 51 and then 52 it still holds MCM0002.
std::shared_ptr<IBaseDataInfo> VIPMaintain::instanceClassByNumber() {
    if (baseNumber_ == "50") {
        logFunctionID_ = "MCM0001";
        return std::make_shared<MCInfo>();
    }
    if (baseNumber_ == "51") {
        logFunctionID_ = "MCM0002";
        return std::make_shared<MCTypeInfo>();
    }
    return nullptr;
}

// Turns the nullptr of instanceClassByNumber into an error that names the number, so that callers
// can use the result untested. Each call makes a new plug-in object.
std::shared_ptr<IBaseDataInfo> VIPMaintain::plugIn() {
    auto plugIn = instanceClassByNumber();
    if (!plugIn)
        automation::raise(automation::err::ObjectNotSet, "QelMMCBaseData.VIPMaintain",
                          "BaseNumber " + baseNumber_ + " is no member-card base data (50 or 51)");
    return plugIn;
}

// Base number 50 maps to 70 and every other to 50, so the 50 returned here goes with base number
// 51, not with base number 50.
int32_t VIPMaintain::rightsObjectID() const { return baseNumber_ == "50" ? 70 : 50; }

// An empty login string falls back to the one the object keeps, so a caller need not repeat it
// with each call.
void VIPMaintain::resetFor(const std::string& loginProperties) {
    resetDataSource(loginProperties.empty() ? propsString() : loginProperties);
}

// Inserts the record and its dependent rows in one transaction. The insert gets the record without
// ExtendProperties, while afterModify sees the caller's full one.
bool VIPMaintain::create(const std::shared_ptr<lumo::Dictionary>& properties, const std::string& loginProperties) {
    automation::CallScope scope(*this, "Create");
    // Abort is the outcome from the start; only the last step turns it to complete, so any error
    // in between leaves it at abort.
    dataSource().setAbort();
    resetFor(loginProperties);
    auto info = plugIn();
    if (!properties) automation::raise(automation::err::ObjectNotSet, "QelMMCBaseData.VIPMaintain.Create");
    // Kept for the log text alone.
    const std::string key = properties->item(info->itemID()).toString();
    host::WriteTransaction save(dataSource().connection());
    CommandBuilder cb;
    // The builder needs this order: data source, then table and record, then the plug-in's work on
    // the fields, and only then the statement.
    cb.initClassDataEnv(dataSourcePtr());
    cb.create(info->tableName(), cloneForWrite(properties));
    info->constructDataField(cb);
    cb.execInsert();
    // Runs before the commit, so that a dependent row that cannot be written also takes back the
    // record just inserted.
    info->afterModify(properties, IBaseDataInfo::Created, dataSourcePtr());
    WriteOperationLog(dataSource(), logFunctionID_, 5, "新增" + info->baseDataName() + ":" + key, GetLocalHostName(),
                      GetLocalIP());
    // Committed before setComplete, so a commit that fails leaves the data source marked aborted.
    save.commit();
    dataSource().setComplete();
    return true;
}

// Writes the record over the row found by its old key, which may differ from the key the record
// now carries. The tests come in a fixed order: right, existence, card status, comparison with the
// record as read, and, after the write, use of the old code. A missing right returns False; the
// others raise, and leaving without commit undoes what was written.
bool VIPMaintain::update(const std::shared_ptr<lumo::Dictionary>& properties, const std::string& loginProperties) {
    automation::CallScope scope(*this, "Update");
    dataSource().setAbort();
    resetFor(loginProperties);
    auto info = plugIn();
    if (!CheckAccess(dataSource(), kRightsGroup, rightsObjectID(), kModify,
                     "QelMMCBaseData.VIPMaintain.BaseDataMaintain.Update"))
        return false;
    if (!properties) automation::raise(automation::err::ObjectNotSet, "QelMMCBaseData.VIPMaintain.Update");
    // The key column's name with _old appended, such as FTypeId_old, carries the key the record
    // was read by.
    const std::string oldKey = properties->item(info->itemID() + "_old").toString();
    auto connection = dataSource().connection();
    host::WriteTransaction save(connection);
    // An old key that matches no row would still rewrite the rules under the record's code.
    auto existing = connection->execute("select 1 from " + info->tableName() + " where " + info->itemID() + " = " +
                                        SqlString(oldKey));
    // A closed recordset has state 0 and raises an error when asked for eof, so the state has to
    // be tested first.
    if (!existing || existing->state() == 0 || existing->eof())
        automation::raise(automation::err::InvalidCall, "QelMMCBaseData.VIPMaintain.Update",
                          "要修改的" + info->baseDataName() + "[" + oldKey + "]不存在，可能已被删除。");
    // True only for a card type whose record carries a different code. Blanks around either code
    // do not count, so "01 " over "01" is no change. The answer is kept here and used after the
    // write.
    const bool newTypeCode = baseNumber_ == "51" && properties->lookup(info->itemID()) &&
                             trimmed(properties->item(info->itemID()).toString()) != trimmed(oldKey);
    // A card written on the strength of the status it was read with (an
    // issue of a card not yet issued) must still have it, in this transaction.
    if (baseNumber_ == "50" && properties->lookup("FCardStatus_old")) {
        // Finds a row only if key and status both still agree: a card read with status 0 that now
        // has status 1 gives none, and the update stops.
        auto still = connection->execute(
            "select 1 from " + info->tableName() + " where " + info->itemID() + " = " + SqlString(oldKey) +
            " and FCardStatus = " + SqlString(properties->item("FCardStatus_old").toString()));
        if (!still || still->state() == 0 || still->eof())
            automation::raise(automation::err::InvalidCall, "QelMMCBaseData.VIPMaintain.Update",
                              "会员卡[" + oldKey + "]的状态已被其他用户改变，请重新读取！");
    }
    // A record saved from what a window read is written only over what the
    // window read: read again here as the window's copy was (GetDetail).
    if (auto asRead = host::recordAsReadOf(*properties))
        host::refuseChangedRecord(*asRead, storedRecord(*info, oldKey).get(), host::entryNames(*properties),
                                  "QelMMCBaseData.VIPMaintain.Update");
    CommandBuilder cb;
    cb.initClassDataEnv(dataSourcePtr());
    // Columns the plug-in wants kept are taken out of the written copy, so the row retains its
    // stored values for them.
    cb.create(info->tableName(), cloneForWrite(properties, info->columnsKeptOnUpdate()));
    info->constructDataField(cb);
    // The old key finds the row while the record may hold a new one; this is how a code changes:
    // FTypeId_old 01 with FTypeId 21 turns row 01 into 21.
    cb.execUpdate(info->itemID(), oldKey);
    // The cards, pending edits and gift offers of a card type name it by its
    // code: a new code would leave them pointing at no type. Asked after the
    // write, in its transaction, so that no card joins the type between the
    // test and the write (on a server the write waited for a save in flight
    // naming the old code, which this question then sees).
    if (newTypeCode && checkObjectInUse(info->baseDataNumber(), trimmed(oldKey)))
        automation::raise(automation::err::InvalidCall, "QelMMCBaseData.VIPMaintain.Update",
                          "当前卡类别已有业务发生或已被使用，编码不能修改！");
    // Gets the caller's record with both keys, so dependent rows can be found under the old code
    // and written under the new one.
    info->afterModify(properties, IBaseDataInfo::Updated, dataSourcePtr());
    WriteOperationLog(dataSource(), logFunctionID_, 5, "修改" + info->baseDataName() + ":" + oldKey, GetLocalHostName(),
                      GetLocalIP());
    save.commit();
    dataSource().setComplete();
    return true;
}

// Deletes one record with its dependent rows. Unlike create and update it raises nothing from its
// body: a failure becomes False, shown to the user for a single delete and left in Err for a
// batch.
bool VIPMaintain::remove(const std::string& itemID, bool batchDelete) {
    automation::CallScope scope(*this, "Delete");
    try {
        dataSource().setAbort();
        resetDataSource(propsString());
        auto info = plugIn();
        // A refused right stops here; the security service has said so.
        if (!CheckAccess(dataSource(), kRightsGroup, rightsObjectID(), kDelete, "QelMMCBaseData.VIPMaintain.Delete"))
            return false;
        auto connection = dataSource().connection();
        host::WriteTransaction save(connection);
        // A record another clerk deleted meanwhile is not deleted a second
        // time: nothing would change, yet the clerk would be told it was done.
        auto existing = connection->execute("select 1 from " + info->tableName() + " where " + info->itemID() + " = " +
                                            SqlString(itemID));
        if (!existing || existing->state() == 0 || existing->eof())
            automation::raise(automation::err::InvalidCall, "ZarMMCBaseData.VIPMaintain.Delete",
                              "当前" + info->baseDataName() + "已被删除！");
        // Deleted first, then asked whether anything uses it: on a server the
        // delete waits for a save in flight that names the record (which holds
        // it as a foreign key would), and the question then sees that save.
        // In use, the transaction leaves the record where it was.
        CommandBuilder cb;
        cb.initClassDataEnv(dataSourcePtr());
        cb.create(info->tableName());
        cb.execDelete(info->itemID(), itemID);
        if (checkObjectInUse(info->baseDataNumber(), itemID))
            automation::raise(kInUse, "ZarMMCBaseData.VIPMaintain.Delete",
                              "当前" + info->baseDataName() + "已有业务发生或已被使用，不能删除！");
        // The row is gone by now, so afterModify gets a new dictionary that holds nothing but the
        // key.
        auto key = lumo::Dictionary::create();
        key->setItem(info->itemID(), itemID);
        info->afterModify(key, IBaseDataInfo::Deleted, dataSourcePtr());
        WriteOperationLog(dataSource(), logFunctionID_, 5, "删除" + info->baseDataName() + ":" + itemID,
                          GetLocalHostName(), GetLocalIP());
        save.commit();
        dataSource().setComplete();
        return true;
    } catch (...) {
        // A batch tells its cards' outcomes together: False, the cause in Err
        // (in use, deleted meanwhile, or a shop that cannot be written).
        if (batchDelete) {
            automation::DropError(automation::Dropped::FailureValue);
            return false;
        }
        // Has to come before showError, which is given no text of its own and shows the trapped
        // error.
        automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant::missing(), automation::Variant::missing());
        return false;
    }
}

// Wraps the plug-in's query as a derived table, so that filter and order can name its output
// columns, aliases included. Both go in as given and must be valid SQL; an empty one is left out
// with its keyword. Filter FLimiteCount > 0 and order FNumber end the text with Where
// (FLimiteCount > 0) Order By FNumber.
std::string VIPMaintain::listText(IBaseDataInfo& info, const std::string& filter, const std::string& order,
                                  int32_t options) {
    std::string text = "Select * From (" + info.getQuerySQL(options) + ") VW";
    if (!filter.empty()) text += " Where (" + filter + ")";
    if (!order.empty()) text += " Order By " + order;
    return text;
}

// Hands out the text that getList would run for the same arguments, without running it.
std::string VIPMaintain::getListSql(const std::string& filter, const std::string& order, int32_t options) {
    automation::CallScope scope(*this, "GetListSql");
    auto info = plugIn();
    resetDataSource(propsString());
    CheckAccess(dataSource(), kRightsGroup, rightsObjectID(), kRead, "ZarMMCBaseData.VIPMaintain.GetList");
    return listText(*info, filter, order, options);
}

// Without package the caller receives the recordset itself; with it, a Vector made from the rows,
// where a closed recordset counts as an empty list.
automation::ObjectPtr VIPMaintain::getList(const std::string& filter, const std::string& order, bool package,
                                           int32_t options) {
    automation::CallScope scope(*this, "GetList");
    auto info = plugIn();
    resetDataSource(propsString());
    auto recordset = dataSource().connection()->execute(listText(*info, filter, order, options));
    if (!recordset) return nullptr;
    if (!package) return recordset;
    if (recordset->state() == 0) return lumo::Vector::create();
    return QelMCardManage::RecordsetToCollection(*recordset);
}

std::shared_ptr<lumo::Dictionary> VIPMaintain::getDetail(const std::string& value, const std::string& filter) {
    automation::CallScope scope(*this, "GetDetail");
    auto info = plugIn();
    // A reading method marks the data source complete at the start, where the writing ones begin
    // with setAbort.
    dataSource().setComplete();
    resetDataSource(propsString());
    CheckAccess(dataSource(), kRightsGroup, rightsObjectID(), kRead, "ZarMMCBaseData.VIPMaintainGetDetail");
    return storedRecord(*info, value, filter);
}

// Shared by getDetail and the comparison in update. It neither opens a call scope nor resets the
// data source, so update can call it in the middle of its transaction and on the same connection.
// No matching row gives nullptr.
std::shared_ptr<lumo::Dictionary> VIPMaintain::storedRecord(IBaseDataInfo& info, const std::string& key,
                                                            const std::string& filter) {
    std::string condition = filter.empty() ? std::string() : filter + " And ";
    condition += info.itemID() + " = " + SqlString(key);
    auto recordset = dataSource().connection()->execute("Select * From (" + info.getQuerySQL(0) + ") As VW" +
                                                        " Where (" + condition + ")");
    if (!recordset || recordset->state() == 0 || recordset->eof()) return nullptr;
    auto record = QelMCardManage::RecordsetToDictionary(*recordset);
    // The row alone is not the full detail; the plug-in adds the rest to the record in place.
    info.getAttrInfo(*record, dataSourcePtr());
    return record;
}

// Fills in the answer only when rows were found. Otherwise the object keeps its initial values,
// which callers read as not found: ReturnOK False and ReturnObject Nothing.
automation::ObjectPtr VIPMaintain::existCheck(const std::string& column, const std::string& value) {
    automation::CallScope scope(*this, "ExistCheck");
    dataSource().setComplete();
    resetDataSource(propsString());
    auto info = plugIn();
    // SqlString can quote the value but not a column name, so the name is checked instead, before
    // the statement is put together.
    if (!isPlainName(column))
        automation::raise(automation::err::InvalidCall, "QelMMCBaseData.VIPMaintain.ExistCheck",
                          "ExistCheck: [" + column + "] is no column name");
    auto recordset = dataSource().connection()->execute("Select * From " + info->tableName() + " Where (" + column +
                                                        " =" + SqlString(value) + ")");
    // Created by its identifier at run time, so the ZarVBF classes must be registered by then.
    auto answer = automation::CreateObject("ZarVBF.ReturnCollection");
    if (recordset && recordset->state() != 0 && !recordset->eof()) {
        auto rows = QelMCardManage::RecordsetToCollection(*recordset);
        answer->let("ReturnOK", true);
        answer->let("ReturnValue", rows->count());
        answer->set("ReturnObject", automation::Variant(rows));
    }
    return answer;
}

// Sets or clears FDeleted on the records named and leaves the rows in place. A key that matches no
// row is no error: the other keys are still updated.
bool VIPMaintain::setItemDeleted(const std::string& itemIDs, int32_t flag) {
    automation::CallScope scope(*this, "SetItemDeleted");
    dataSource().setAbort();
    resetDataSource(propsString());
    // Disabled or restored, the records change: the right to modify them.
    if (!CheckAccess(dataSource(), kRightsGroup, rightsObjectID(), kModify,
                     "QelMMCBaseData.VIPMaintain.SetItemDeleted"))
        return false;
    auto connection = dataSource().connection();
    // Also sets logFunctionID_, which the log entry below needs.
    auto info = plugIn();
    auto keys = parseQuotedKeyList(itemIDs);
    if (!keys)
        automation::raise(automation::err::InvalidCall, "QelMMCBaseData.VIPMaintain.SetItemDeleted",
                          "SetItemDeleted: the keys must be a list of quoted values");
    std::string list;
    // Each parsed key is quoted afresh, so the caller's own text never enters the statement. The
    // parser returns at least one key or nothing at all, so the In list cannot be empty.
    for (const auto& key : *keys) list += (list.empty() ? "" : ",") + SqlString(key);
    host::WriteTransaction save(connection);
    // Only the disabled flag changes: a card keeps its status (and a lost or void card stays so).
    connection->execute(" Update " + info->tableName() + " Set FDeleted=" + std::to_string(flag != 0 ? 1 : 0) +
                        "  Where " + info->itemID() + " In(" + list + ")");
    WriteOperationLog(dataSource(), logFunctionID_, 5,
                      std::string(flag == 1 ? "禁用" : "反禁用") + info->baseDataName() + ":" + itemIDs,
                      GetLocalHostName(), GetLocalIP());
    save.commit();
    dataSource().setComplete();
    return true;
}

// The entry for callers; update and remove use checkObjectInUse directly. The object type is the
// caller's number, such as 51, and does not depend on BaseNumber.
bool VIPMaintain::isObjectInUsed(int32_t objectType, const automation::Variant& objectID) {
    automation::CallScope scope(*this, "IsObjectInUsed");
    return checkObjectInUse(objectType, objectID.toString());
}

// Runs the question on the data source's own connection, so that inside the transaction of update
// or remove the answer takes their uncommitted write into account.
bool VIPMaintain::checkObjectInUse(int32_t objectType, const std::string& objectID) {
    if (!dataSource().procSupported("sp_ObjectInUsed"))
        automation::raise(0x80044041, "QelMMCBaseData.VIPMaintain", "sp_ObjectInUsed Not Found");
    auto command = std::make_shared<ado::Command>();
    command->setActiveConnection(automation::Variant(dataSource().connection()));
    command->setCommandType(ado::adCmdStoredProc);
    // In ADO a timeout of 0 waits without limit, so a question held up by another's lock does not
    // fail for taking long.
    command->setCommandTimeout(0);
    command->setCommandText("sp_ObjectInUsed_Retail");
    auto parameters = command->parameters();
    // Must be added first: ADO expects the return value ahead of the other parameters, and item(0)
    // below reads it by position.
    parameters->add(command->createParameter("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue, 4));
    parameters->add(command->createParameter("@ObjectType", ado::adInteger, ado::adParamInput, 4, objectType));
    // Declared with 20 characters, so the key is expected to fit that length.
    parameters->add(command->createParameter("@ObjectID", ado::adVarChar, ado::adParamInput, 20, objectID));
    command->execute();
    // Any return value other than 0 counts as in use.
    return command->parameters()->item(0)->value().toBool();
}

// Completes a record the caller already holds and returns that same object, changed in place. A
// value that is no Dictionary gives nullptr.
automation::ObjectPtr VIPMaintain::getDicDetail(const automation::Variant& record) {
    automation::CallScope scope(*this, "GetDicDetail");
    auto info = plugIn();
    auto dictionary = record.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(record.toObject()) : nullptr;
    if (!dictionary) return nullptr;
    info->getAttrInfo(*dictionary, dataSourcePtr());
    return dictionary;
}

std::shared_ptr<ado::Recordset> VIPMaintain::getAnyRecordset(const std::string& sql) {
    automation::CallScope scope(*this, "GetAnyRecordset");
    return dataSource().connection()->execute(sql);
}

// ---- late-bound forms -----------------------------------------------------------------

automation::Variant VIPMaintain::instanceLate() { return automation::Variant(instanceClassByNumber()); }

// A login left out becomes the empty string, which resetFor takes as a request for the kept one.
bool VIPMaintain::createLate(const automation::Variant& properties, std::optional<std::string> loginProperties) {
    return create(asRecord(properties), loginProperties.value_or(""));
}

// Without the second argument the delete counts as a single one, so a failure is shown to the
// user.
bool VIPMaintain::deleteLate(const std::string& itemID, std::optional<bool> batchDelete) {
    return remove(itemID, batchDelete.value_or(false));
}

bool VIPMaintain::updateLate(const automation::Variant& properties, std::optional<std::string> loginProperties) {
    return update(asRecord(properties), loginProperties.value_or(""));
}

// The third argument is accepted and ignored; it keeps options in the same position as in GetList.
std::string VIPMaintain::getListSqlLate(std::optional<std::string> filter, std::optional<std::string> order,
                                        std::optional<bool>, std::optional<int32_t> options) {
    return getListSql(filter.value_or(""), order.value_or(""), options.value_or(0));
}

// package defaults to False, so a caller who wants a Vector has to ask for it.
automation::Variant VIPMaintain::getListLate(std::optional<std::string> filter, std::optional<std::string> order,
                                             std::optional<bool> package, std::optional<int32_t> options) {
    return automation::Variant(
        getList(filter.value_or(""), order.value_or(""), package.value_or(false), options.value_or(0)));
}

// A nullptr from getDetail reaches the caller as Nothing, the sign that no row matched.
automation::Variant VIPMaintain::getDetailLate(const std::string& value, std::optional<std::string> filter) {
    return automation::Variant(getDetail(value, filter.value_or("")));
}

automation::Variant VIPMaintain::existCheckLate(const std::string& column, const std::string& value) {
    return automation::Variant(existCheck(column, value));
}

automation::Variant VIPMaintain::getAnyRecordsetLate(const std::string& sql) {
    return automation::Variant(getAnyRecordset(sql));
}

}  // namespace QelMMCBaseData
