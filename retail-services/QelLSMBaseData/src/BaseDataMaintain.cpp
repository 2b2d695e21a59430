// The frame of BaseDataMaintain and its writes through the command builder.
#include "QelLSMBaseData/BaseDataMaintain.h"

#include "CommandBuilder.h"
#include "Errors.h"
#include "IBaseDataInfo.h"
#include "QelLSMBaseData/BaseDataTypeNumbers.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "RetailTypes.h"
#include "SqlValues.h"
#include "TypeContext.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/RecordsetChecks.h"
#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "host/RecordAsRead.h"
#include "host/SettingsAsRead.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace QelLSMBaseData {

using automation::Variant;

namespace {

// Errors name the ZarLSMBaseData form of the class even when it was created under its other
// registered name: source("Create") gives "ZarLSMBaseData.BaseDataMaintain.Create".
std::string source(const char* member) { return std::string("ZarLSMBaseData.BaseDataMaintain.") + member; }

// "FItemID" that Create put into the caller's record from the table's
// highest key: taken out again unless the record was written, so that a
// number never outlives the transaction that read it.
class ProposedKey {
public:
    // Only a reference is held, so the record has to outlive this object; in create the caller's
    // shared pointer sees to that.
    explicit ProposedKey(lumo::Dictionary& record) : record_(record) {}
    ~ProposedKey() {
        // Runs on early returns and on exceptions alike. A number the caller supplied is not
        // touched, because added_ is set only by add.
        if (added_ && !kept_) record_.remove("FItemID");
    }
    void add(int32_t key) {
        record_.setItem("FItemID", Variant(key));
        added_ = true;
    }
    void keep() { kept_ = true; }

private:
    lumo::Dictionary& record_;
    bool added_ = false;
    bool kept_ = false;
};

}  // namespace

// A write here follows one path: the base number picks the type, readCatalogueFor finds its table
// and name, requireInfo makes the object that knows its queries, and the change runs inside a
// WriteTransaction that is committed last. The type's details travel between these steps in the
// shared TypeContext, so the order of the calls matters.
BaseDataMaintain::BaseDataMaintain() : MemberServiceFrame(Keeps::PropsString) {}

const automation::ClassInfo& BaseDataMaintain::classInfo() const {
    // Members in the slot order of the class's interface.
    static const automation::ClassInfo info =
        automation::ClassInfo::build<BaseDataMaintain>("BaseDataMaintain", [](auto& c) {
            c.method("SaveItemRight", &BaseDataMaintain::saveItemRight);
            // The Late forms defined below unwrap Variant arguments, fill in defaults for those
            // left out and then call the typed method, which holds the actual work.
            c.method("Create", &BaseDataMaintain::createLate);
            c.method("Delete", &BaseDataMaintain::deleteLate);
            c.method("ExistCheck", &BaseDataMaintain::existCheck);
            c.method("GetDetail", &BaseDataMaintain::getDetailLate);
            c.method("GetRightList", &BaseDataMaintain::getRightList);
            c.method("GetList", &BaseDataMaintain::getListLate);
            c.method("Update", &BaseDataMaintain::updateLate);
            c.method("SetItemDeleted", &BaseDataMaintain::setItemDeletedLate);
            c.method("SetRegStatus", &BaseDataMaintain::setRegStatusLate);
            c.method("ExecuteQuery", &BaseDataMaintain::executeQuery);
            c.method("InstantiationClassByNumber", &BaseDataMaintain::instantiationLate);
            c.method("AccessCheckPre", &BaseDataMaintain::accessCheckPre);
            c.method("GetRetailPrice", &BaseDataMaintain::getRetailPrice);
            c.method("GetBarCode", &BaseDataMaintain::getBarCode);
            c.method("GetUnitID", &BaseDataMaintain::getUnitID);
            c.method("CheckItemHaveRight", &BaseDataMaintain::checkItemHaveRightLate);
            c.method("GetBranch", &BaseDataMaintain::getBranchLate);
            c.method("GetBranchInShopCompose", &BaseDataMaintain::getBranchInShopCompose);
            c.method("BranchUsedOther", &BaseDataMaintain::branchUsedOther);
            c.method("UpdatePOSFun", &BaseDataMaintain::updatePOSFunLate);
            c.method("GetBaseData", &BaseDataMaintain::getBaseData);
            c.method("GetMaxValue", &BaseDataMaintain::getMaxValue);
            c.method("UpdateCompose", &BaseDataMaintain::updateComposeLate);
            c.method("GetMaxFItemID", &BaseDataMaintain::getMaxFItemID);
            c.method("CheckObjectInUsed", &BaseDataMaintain::checkObjectInUsed);
            c.property("BaseNumber", &BaseDataMaintain::baseNumber, &BaseDataMaintain::setBaseNumber);
        });
    return info;
}

// ---- the type -----------------------------------------------------------------------------------

std::string BaseDataMaintain::baseNumber() const { return std::to_string(typeContext().baseNumber); }

// Only the number changes here. The table and name of the former type stay in the context until
// getBaseData or readCatalogueFor reads the new catalogue row.
void BaseDataMaintain::setBaseNumber(const Variant& number) { typeContext().baseNumber = number.toLong(); }

// Looks up a type's table and display name and keeps them in the context for the writes. The
// number asked for need not be the current baseNumber, which stays as it is. A number without a
// catalogue row gives a dictionary with two empty texts.
std::shared_ptr<lumo::Dictionary> BaseDataMaintain::getBaseData(int32_t number) {
    automation::CallScope scope(*this, "GetBaseData");
    TypeContext& context = typeContext();
    // The old entries go before the query runs. If it raises, the context holds no table of
    // another type, and the empty catalogueNumber makes the next write read the catalogue again.
    context.baseTable.clear();
    context.baseName.clear();
    context.catalogueNumber.reset();
    auto row =
        executeQuery("SELECT FName,FSQLTableName FROM t_BaseDataItem WHERE FItemClassID=" + std::to_string(number));
    if (hasRow(row)) {
        context.baseTable = row->value("FSQLTableName").toString();
        context.baseName = row->value("FName").toString();
    }
    closeQuietly(row);
    context.catalogueNumber = number;
    auto result = lumo::Dictionary::create();
    result->setItem("BaseTable", Variant(context.baseTable));
    result->setItem("BaseName", Variant(context.baseName));
    return result;
}

// The result may be null for a number that is not a retail type; requireInfo is the form that
// raises instead.
std::shared_ptr<IBaseDataInfo> BaseDataMaintain::instantiationClassByNumber() {
    automation::CallScope scope(*this, "InstantiationClassByNumber");
    return createInfoObject(typeContext().baseNumber);
}

bool BaseDataMaintain::accessCheckPre(int32_t& accessType) {
    automation::CallScope scope(*this, "AccessCheckPre");
    // The open right is the first call of a window (shifts, function keys):
    // the data source may not have the login yet.
    if (!dataSource().parseObject()) resetDataSource(propsString());
    instantiationClassByNumber();
    int32_t objectID = 0;
    // Maps the type to the object number the access check expects: terminals (47) are checked as
    // object 20, cashiers (49) as 130. A type without a case is checked as object 0.
    switch (typeContext().baseNumber) {
        case 47: objectID = 20; break;
        case 49: objectID = 130; break;
        case 624: objectID = 140; break;
        default: break;
    }
    return QelMCardManage::CheckAccess(dataSource(), 3819, objectID, accessType,
                                       "QelLSMBaseData.BaseDataMaintain.OpenAccessCheck");
}

// ---- helpers of the members ------------------------------------------------------------------------

std::shared_ptr<IBaseDataInfo> BaseDataMaintain::requireInfo(const char* member) {
    // Turns a null info object into an ObjectNotSet error that names the calling member, so that
    // callers can use the result without a test of their own.
    auto info = instantiationClassByNumber();
    if (!info)
        automation::raise(automation::err::ObjectNotSet, source(member),
                          "BaseNumber " + baseNumber() + " is no retail base-data type");
    return info;
}

// The five writes that take a record or a key call this before they open their transaction, so a
// refused shift has changed nothing.
void BaseDataMaintain::refuseShifts(const char* member) const {
    if (typeContext().baseNumber == kShifts)
        automation::raise(automation::err::InvalidCall, source(member), "班次不能通过通用的基础资料写入来修改。");
}

void BaseDataMaintain::readCatalogueFor(int32_t number) {
    const TypeContext& context = typeContext();
    // The catalogue is read only when the type differs from the one last read: after
    // getBaseData(49), the first write with base number 622 queries again and a second one does
    // not.
    if (!context.catalogueNumber || *context.catalogueNumber != number) getBaseData(number);
}

// Builds the Where text that finds one record, from the key field, quoting and scope of the
// current context. The callers make the info object for the type first. A scope is joined with
// "and", so a record outside it counts as not found.
std::string BaseDataMaintain::keyCondition(const Variant& key, const char* member) const {
    const TypeContext& context = typeContext();
    std::string condition = context.keyField + "=" + keyLiteral(key, context.keyQuote, source(member));
    if (!context.keyScope.empty()) condition += " and " + context.keyScope;
    return condition;
}

// Takes out the entries that steer the save and are no columns of the table. The first three are
// removed from the caller's own record, so whatever needs them, such as the key in FlagValue, must
// be read before this call.
std::shared_ptr<lumo::Dictionary> BaseDataMaintain::prepareProperties(
    const std::shared_ptr<lumo::Dictionary>& record) const {
    record->remove("FlagValue");
    record->remove("CheckRepeate");
    record->remove(host::RecordAsReadKey);
    if (!record->lookup("ExtendProperties")) return record;
    // ExtendProperties is dropped from a copy only: the caller's record keeps it, and afterModify
    // is later given that record.
    auto copy = record->cloneAll();
    copy->remove("ExtendProperties");
    return copy;
}

// Returns the record as it is stored now, in the shape the list windows see it, or null when the
// query no longer yields it. It serves both the comparison before a write and, for function keys,
// the fresh copy after one.
std::shared_ptr<lumo::Dictionary> BaseDataMaintain::readAgain(int32_t type, IBaseDataInfo& info, const Variant& key,
                                                              const char* member) {
    // The list's own query (type 0, as the list windows read their rows),
    // narrowed to the record's key.
    const TypeContext& context = typeContext();
    auto row = openQuery("Select * From (" + info.getQuerySQL(0) + ") As VW Where " + context.keyField + "=" +
                         keyLiteral(key, context.keyQuote, source(member)));
    std::shared_ptr<lumo::Dictionary> stored;
    if (hasRow(row)) stored = QelMCardManage::RecordsetToDictionary(*row);
    closeQuietly(row);
    // A shop group's edit window shows the group's branches (as the list
    // window read them) and writes them with the group.
    if (stored && type == kShopGroups) {
        std::string ids;
        // The ids are joined with a comma after each one: branches 3 and 7 give "3,7,", and no
        // branches give an empty text. The query sorts by FNumber, so an unchanged group gives the
        // same text again.
        const auto branches = getBranchInShopCompose(key);
        for (const auto& item : branches->items())
            if (auto branch = std::dynamic_pointer_cast<lumo::Dictionary>(item.toObject()))
                ids += branch->item("FItemID").value().textOrEmpty() + ",";
        stored->setItem("FBranchID", Variant(ids));
    }
    return stored;
}

void BaseDataMaintain::refuseChangedSinceRead(int32_t type, IBaseDataInfo& info, const lumo::Dictionary& record,
                                              const Variant& key, const std::vector<std::string>& columns,
                                              const char* member) {
    // A record that carries no copy of what was read is saved without a comparison. Otherwise the
    // stored row is read again and compared on the given columns; the callers do this inside their
    // transaction and ahead of the write.
    auto asRead = host::recordAsReadOf(record);
    if (!asRead) return;
    host::refuseChangedRecord(*asRead, readAgain(type, info, key, member).get(), columns, source(member));
}

bool BaseDataMaintain::queryHasRows(const std::string& sql) {
    // An empty text means that no test was asked for, and counts as nothing found.
    if (sql.empty()) return false;
    auto rs = executeQuery(sql);
    const bool found = hasRow(rs);
    closeQuietly(rs);
    return found;
}

// The write methods call this ahead of their commit, so an error raised while logging leaves the
// change uncommitted.
void BaseDataMaintain::writeLog(const std::string& text) {
    QelMCardManage::WriteOperationLog(dataSource(), "A00701", 5, text, QelMCardManage::GetLocalHostName(),
                                      QelMCardManage::GetLocalIP());
}

// The plain way to run a query, without a call scope of its own; executeQuery is the published
// member and adds one.
std::shared_ptr<ado::Recordset> BaseDataMaintain::openQuery(const std::string& sql) {
    // A read that comes before any other call of the process (the windows
    // read the catalogue row first) hands the data source the login first.
    if (!dataSource().parseObject()) resetDataSource(propsString());
    return dataSource().connection()->execute(sql);
}

std::shared_ptr<ado::Recordset> BaseDataMaintain::executeQuery(const std::string& sql) {
    automation::CallScope scope(*this, "ExecuteQuery");
    return openQuery(sql);
}

// Proposes the next key from the type's numbering query: a highest key of 41 gives 42, and a query
// without rows gives 1. Two answers are special, and create relies on both: 0 means the type has
// no numbering query, -1 that no open recordset came back.
automation::Variant BaseDataMaintain::getMaxValue() {
    automation::CallScope scope(*this, "GetMaxValue");
    const std::string sql = typeContext().maxIDSQL;
    if (sql.empty()) return Variant(int16_t{0});
    auto rs = executeQuery(sql);
    if (!rs || rs->state() == 0) return Variant(-1);
    Variant result(1);
    if (!rs->eof()) result = Variant(rs->value(size_t{0}).toLong() + 1);
    rs->close();
    return result;
}

// Runs a ready-made batch, and does nothing for an empty text. Create and update pass no settings,
// so the POS settings are compared only for a caller that hands over the ones it read.
void BaseDataMaintain::updateCompose(const std::string& sql, const lumo::Dictionary* settingsAsRead) {
    automation::CallScope scope(*this, "UpdateCompose");
    if (sql.empty()) return;
    auto connection = dataSource().connection();
    host::WriteTransaction save(connection);
    // Compared inside the transaction and ahead of the batch, so that a refusal comes before
    // anything is written.
    if (settingsAsRead) host::refuseChangedSettings(*connection, "POS", *settingsAsRead, source("UpdateCompose"));
    // The shop-group window's own batch: running it is the job.
    executeQuery(sql);
    save.commit();
}

// ---- writes ------------------------------------------------------------------------------------------

Variant BaseDataMaintain::create(const std::shared_ptr<lumo::Dictionary>& record, const std::string& loginProperties) {
    automation::CallScope scope(*this, "Create");
    // The call counts as aborted until setComplete: an exception leaves it that way, while each
    // normal return, "CreateFail" and "Repeate" included, sets it to complete first.
    dataSource().setAbort();
    resetDataSource(loginProperties.empty() ? propsString() : loginProperties);
    if (!record) automation::raise(automation::err::ObjectNotSet, source("Create"));
    refuseShifts("Create");
    const int32_t number = typeContext().baseNumber;
    readCatalogueFor(number);
    // Opened before the highest key is read, so that reading the number and inserting the record
    // belong to one transaction. The early returns below leave without a commit.
    host::WriteTransaction save(dataSource().connection());
    // The info object first: it makes the type's numbering query current.
    auto info = requireInfo("Create");
    ProposedKey proposed(*record);
    Variant result;
    // A shop group arrives as a finished batch in UpdateSQL; the other types are written column by
    // column through the command builder.
    if (number != kShopGroups) {
        // A key the caller already set is used as it is. Otherwise -1 ends the call with
        // "CreateFail", a positive number is put into the record, and 0 leaves the record without
        // FItemID.
        if (!record->lookup("FItemID")) {
            const int32_t next = getMaxValue().toLong();
            if (next == -1) {
                dataSource().setComplete();
                return Variant("CreateFail");
            }
            if (next > 0) proposed.add(next);
        }
        // CheckRepeate holds the query that looks for a duplicate; one row is enough to answer
        // "Repeate", and a key proposed above is then taken out of the record again. It has to run
        // before prepareProperties, which removes the entry.
        if (queryHasRows(record->item("CheckRepeate").value().toString())) {
            dataSource().setComplete();
            return Variant("Repeate");
        }
        auto written = prepareProperties(record);
        CommandBuilder cb;
        cb.initClassDataEnv(dataSourcePtr());
        cb.create(typeContext().baseTable, written);
        info->constructDataField(cb, 0);
        const TypeContext& context = typeContext();
        result = cb.execInsertObject(context.keyField, Variant(context.numberField), 1, 1, true);
    } else {
        updateCompose(record->item("UpdateSQL").value().toString());
        // The id the batch gave the group, so that the list selects the group saved.
        auto saved = dataSource().connection()->execute(
            "select max(FItemID) as FItemID from T_Branch_Group_Info where FGroupID = " +
            QelMCardManage::SqlString(record->item("FNumber").value().textOrEmpty()));
        // max() over no matching rows still returns one row, holding null, so a row alone does not
        // prove that the group was saved. In that case the result stays empty.
        if (hasRow(saved) && !saved->value("FItemID").isNull()) result = saved->value("FItemID");
    }
    record->setItem(typeContext().keyField, result);
    proposed.keep();
    // The second argument tells the info object which write took place: 0 for a new record, 1 for
    // a change, 2 for a deletion. It runs ahead of the commit, so an error raised there keeps the
    // write from being committed.
    info->afterModify(record, 0);
    // A new terminal gets no log entry here, although update and deleteItem do log terminals.
    if (number != kPosTerminals) writeLog(typeContext().baseName + "新增");
    save.commit();
    dataSource().setComplete();
    return result;
}

// Answers true when saved and "Repeate" when the duplicate query finds a row; a record that is
// gone or was changed by someone else is reported as an error.
Variant BaseDataMaintain::update(const std::shared_ptr<lumo::Dictionary>& record, const std::string& loginProperties,
                                 int32_t existsID) {
    automation::CallScope scope(*this, "Update");
    dataSource().setAbort();
    resetDataSource(loginProperties.empty() ? propsString() : loginProperties);
    if (!record) automation::raise(automation::err::ObjectNotSet, source("Update"));
    refuseShifts("Update");
    const int32_t number = typeContext().baseNumber;
    readCatalogueFor(number);
    host::WriteTransaction save(dataSource().connection());
    auto info = requireInfo("Update");
    if (number != kShopGroups) {
        if (queryHasRows(record->item("CheckRepeate").value().toString())) {
            dataSource().setComplete();
            return Variant("Repeate");
        }
        // An id above 0 replaces the key in the record: with FlagValue 12 and existsID 30, row 30
        // is the one changed.
        if (existsID > 0) record->setItem("FlagValue", Variant(existsID));
        const Variant key = record->item("FlagValue").value();
        const TypeContext& context = typeContext();
        auto current = openQuery("Select Top 1 '1' As ExistCheck,* From " + context.baseTable + " Where " +
                                 keyCondition(key, "Update"));
        if (!hasRow(current))
            automation::raise(err::NotFound, source("Update"), "所要修改的" + context.baseName + "已不存在!");
        current->close();
        // Has to come before prepareProperties, which strips the copy of the record as read; after
        // that there would be nothing to compare with.
        refuseChangedSinceRead(number, *info, *record, key, host::entryNames(*record), "Update");
        auto written = prepareProperties(record);
        CommandBuilder cb;
        cb.initClassDataEnv(dataSourcePtr());
        cb.create(context.baseTable, written);
        info->constructDataField(cb, 0);
        // On a server another writer's delete, begun before the look above,
        // is waited for by the update and leaves it no row to change.
        if (cb.execUpdateObject(context.keyField, key, Variant(context.numberField)) && cb.rowsAffected() == 0)
            automation::raise(err::NotFound, source("Update"), "所要修改的" + context.baseName + "已不存在!");
    } else {
        // A group skips the duplicate query and the look for its row; the comparison with the
        // record as read is the one test made before its batch runs. FlagValue holds the group's
        // key here too.
        refuseChangedSinceRead(number, *info, *record, record->item("FlagValue").value(), host::entryNames(*record),
                               "Update");
        updateCompose(record->item("UpdateSQL").value().toString());
    }
    info->afterModify(record, 1);
    writeLog(typeContext().baseName + "修改");
    save.commit();
    dataSource().setComplete();
    return Variant(true);
}

// Returns true or raises: a record that is already gone is an error, not false.
bool BaseDataMaintain::deleteItem(const Variant& itemID) {
    automation::CallScope scope(*this, "Delete");
    dataSource().setAbort();
    resetDataSource(propsString());
    refuseShifts("Delete");
    readCatalogueFor(typeContext().baseNumber);
    host::WriteTransaction save(dataSource().connection());
    auto info = requireInfo("Delete");
    const TypeContext& context = typeContext();
    auto current = openQuery("Select " + context.keyField + " From " + context.baseTable + " Where " +
                             keyCondition(itemID, "Delete"));
    if (!hasRow(current)) automation::raise(err::NotFound, source("Delete"), "当前" + context.baseName + "已被删除！");
    current->close();
    CommandBuilder cb;
    cb.initClassDataEnv(dataSourcePtr());
    cb.create(context.baseTable);
    cb.execDeleteObject(context.keyField, itemID, true);
    // The info object is told of the deletion through a dictionary that holds nothing but the key,
    // under the name FItemID whatever the type's own key field is called.
    auto deleted = lumo::Dictionary::create();
    deleted->setItem("FItemID", itemID.value());
    info->afterModify(deleted, 2);
    writeLog(context.baseName + "删除");
    save.commit();
    dataSource().setComplete();
    return true;
}

// Disables or enables a record by writing opFlag into the type's status column, which the type
// must therefore have. The result is 1 when hasADOError answers true and 0 otherwise; setRegStatus
// maps the same answer the other way round, so the two results must not be read alike.
int32_t BaseDataMaintain::setItemDeleted(const Variant& key, int32_t opFlag) {
    automation::CallScope scope(*this, "SetItemDeleted");
    dataSource().setAbort();
    resetDataSource(propsString());
    refuseShifts("SetItemDeleted");
    readCatalogueFor(typeContext().baseNumber);
    auto connection = dataSource().connection();
    host::WriteTransaction save(connection);
    requireInfo("SetItemDeleted");
    const TypeContext& context = typeContext();
    // Built once and used for both statements, so that the look and the update mean the same
    // record.
    const std::string condition = keyCondition(key, "SetItemDeleted");
    auto current =
        connection->execute("Select " + context.keyField + " from " + context.baseTable + " where " + condition);
    if (!hasRow(current))
        automation::raise(err::NotFound, source("SetItemDeleted"), "所要禁用的记录不存在，可能已经被删除！");
    current->close();
    // The flag is stored as given, while the log knows two cases: 1 is entered as disabling, any
    // other value as enabling.
    connection->execute(" Update " + context.baseTable + " Set " + context.statusField + "=" + std::to_string(opFlag) +
                        " where " + condition);
    const int32_t result = dataSource().hasADOError(*connection, true) ? 1 : 0;
    writeLog(context.baseName + (opFlag == 1 ? "禁用" : "反禁用"));
    save.commit();
    dataSource().setComplete();
    return result;
}

int32_t BaseDataMaintain::setRegStatus(const Variant& itemID) {
    automation::CallScope scope(*this, "SetRegStatus");
    dataSource().setAbort();
    resetDataSource(propsString());
    refuseShifts("SetRegStatus");
    readCatalogueFor(typeContext().baseNumber);
    auto connection = dataSource().connection();
    host::WriteTransaction save(connection);
    requireInfo("SetRegStatus");
    const TypeContext& context = typeContext();
    const std::string condition = keyCondition(itemID, "SetRegStatus");
    auto current =
        connection->execute("Select " + context.keyField + " from " + context.baseTable + " where " + condition);
    if (!hasRow(current))
        automation::raise(err::NotFound, source("SetRegStatus"), "所要反注册的记录不存在，可能已经被删除！");
    // Taken from the stored row for the log entry, and before the recordset is closed.
    const std::string key = current->value(context.keyField).toString();
    current->close();
    // Clears the registration flag and the host address together. Both column names are fixed, so
    // this works only for a type whose table has them.
    connection->execute(" Update " + context.baseTable + " Set FRegeditFlag=0,HostIP = '' where " + condition);
    const int32_t result = dataSource().hasADOError(*connection, true) ? 0 : 1;
    writeLog(context.baseName + "反注册" + ":" + key);
    save.commit();
    dataSource().setComplete();
    return result;
}

// ---- late-bound forms ---------------------------------------------------------------------------------

namespace {
// A missing, empty or null argument becomes a null pointer, and an object of another class raises
// TypeMismatch. Create and update turn the null into an ObjectNotSet error; updateCompose takes it
// as no settings to compare.
std::shared_ptr<lumo::Dictionary> recordOf(const Variant& record) {
    if (record.isMissing() || record.isEmptyOrNull()) return nullptr;
    auto dictionary = std::dynamic_pointer_cast<lumo::Dictionary>(record.toObject());
    if (record.toObject() && !dictionary) automation::raise(automation::err::TypeMismatch, "BaseDataMaintain");
    return dictionary;
}
}  // namespace

Variant BaseDataMaintain::createLate(Variant& record, Variant& loginProperties) {
    return create(recordOf(record), loginProperties.textOrEmpty());
}

// A left-out existsID becomes 0, which makes update use the key in FlagValue.
Variant BaseDataMaintain::updateLate(Variant& record, const Variant& loginProperties, std::optional<int32_t> existsID) {
    return update(recordOf(record), loginProperties.textOrEmpty(), existsID.value_or(0));
}

Variant BaseDataMaintain::updateComposeLate(const std::string& sql, const Variant& settingsAsRead) {
    // The temporary shared pointer lives until the end of this statement, so the raw pointer stays
    // valid for the whole call.
    updateCompose(sql, recordOf(settingsAsRead).get());
    return Variant();
}

Variant BaseDataMaintain::instantiationLate() { return Variant(instantiationClassByNumber()); }

}  // namespace QelLSMBaseData
