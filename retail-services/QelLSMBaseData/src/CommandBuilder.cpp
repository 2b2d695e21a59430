/*
 * Builds and runs INSERT, UPDATE and DELETE statements for one table from a list of described
 * fields and a record of values. Bind a data source, call create, describe the fields, then
 * execute. Fields absent from the record are left out of the statement, and values are checked and
 * converted before they are bound. Placeholders are positional, so the text and the command's
 * parameter list are built in step and the list is cleared between statements. The Object forms
 * work on one record by its key and, on insert and update, look for duplicates first.
 */
#include "CommandBuilder.h"

#include "BuilderProcedures.h"
#include "Errors.h"
#include "QelLSMBaseData/BaseDataTypeNumbers.h"
#include "QelMCardManage/SqlText.h"
#include "SqlValues.h"
#include "TypeContext.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Parameter.h"
#include "ado/Parameters.h"
#include "ado/Recordset.h"
#include "ado/RecordsetChecks.h"
#include "automation/CaseInsensitive.h"
#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/StringTools.h"

namespace QelLSMBaseData {

using automation::Variant;

namespace {

constexpr const char* kInsertSource = "VyxBasqGL.CommandBuilder.ExecInsertObject";
constexpr const char* kUpdateSource = "VyxBasqGL.CommandBuilder.ExecUpdateObject";
constexpr const char* kDeleteSource = "ZarBasqGLPayment.CommandBuilder.ExecDeleteObject";

// The last character of a list (its trailing comma, or the bracket of an
// empty one) replaced.
std::string replaceLast(std::string text, char with) {
    if (!text.empty()) text.back() = with;
    return text;
}

}  // namespace

// Accepts one name or an array of names; Null, Empty or a missing argument gives an empty list.
// The callers place the names in a WHERE or SELECT list, so they need at least one.
std::vector<std::string> keyFieldNames(const Variant& keyFields) {
    std::vector<std::string> names;
    const Variant v = keyFields.isArray() ? keyFields : keyFields.value();
    if (v.isArray()) {
        for (const auto& name : v.arr()->data()) names.push_back(name.toString());
    } else if (!v.isEmptyOrNull() && !v.isMissing()) {
        names.push_back(v.toString());
    }
    return names;
}

const automation::ClassInfo& CommandBuilder::classInfo() const {
    // Built once, on first use. Late-bound callers find members by these exact names, spelling
    // included; methods with optional arguments go through the Late forms, which fill in the
    // defaults.
    static const automation::ClassInfo info =
        automation::ClassInfo::build<CommandBuilder>("CommandBuilder", [](auto& c) {
            c.objectProperty("fields", &CommandBuilder::fieldsLate, &CommandBuilder::setFieldsLate);
            c.objectProperty("Params", &CommandBuilder::paramsLate, &CommandBuilder::setParamsLate);
            c.property("Filter", &CommandBuilder::filter, &CommandBuilder::setFilter);
            c.property("RowsAffected", &CommandBuilder::rowsAffected, &CommandBuilder::setRowsAffected);
            c.method("CheckFields", &CommandBuilder::checkFieldsLate);
            c.method("Create", &CommandBuilder::createLate);
            c.method("DescribField", &CommandBuilder::describFieldLate);
            c.method("DescribParam", &CommandBuilder::describParamLate);
            c.method("ExecDelete", &CommandBuilder::execDelete);
            c.method("ExecDeleteObject", &CommandBuilder::execDeleteObjectLate);
            c.method("ExecInsert", &CommandBuilder::execInsert);
            c.method("ExecInsertObject", &CommandBuilder::execInsertObjectLate);
            c.method("ExecUpdate", &CommandBuilder::execUpdate);
            c.method("ExecUpdateObject", &CommandBuilder::execUpdateObject);
            c.method("InitClassDataEnv", &CommandBuilder::initLate);
            c.method("IsFieldsDirty", &CommandBuilder::isFieldsDirty);
            c.property("CommandTimeout", &CommandBuilder::commandTimeout, &CommandBuilder::setCommandTimeout);
        });
    return info;
}

// ---- binding and describing ------------------------------------------------------------

void CommandBuilder::initClassDataEnv(std::shared_ptr<host::IDataSource> dataSource) {
    // Describing a field or parameter needs this source, so bind it first. create needs it only
    // when no connection is passed.
    dataSource_ = std::move(dataSource);
}

// The record is copied, so converted values and counted-up codes are written to the builder's copy
// and not to the caller's dictionary. Without a record the fields already held stay in place.
// Fields described earlier are kept as well.
void CommandBuilder::create(const std::string& table, const std::shared_ptr<lumo::Dictionary>& fields,
                            std::shared_ptr<ado::Connection> connection) {
    table_ = table;
    if (fields) fields_ = fields->copy();
    if (!connection) {
        if (!dataSource_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder.Create");
        connection = dataSource_->connection();
    }
    connection_ = std::move(connection);
    // A new command starts without a connection; prepareCommand attaches it before the first
    // statement.
    command_ = std::make_shared<ado::Command>();
    command_->setCommandType(ado::adCmdText);
}

// Keeps two types for a field: dataType, from which checkFields derives the conversion, and
// paramType, which the data source returns for binding the ADO parameter.
CommandBuilder::FieldDesc CommandBuilder::describe(const std::string& name, int32_t dataType, int32_t size) {
    if (!dataSource_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder.DescribField");
    FieldDesc field;
    field.name = name;
    field.dataType = dataType;
    field.size = size;
    int32_t precision = size;  // the description may change its own copy
    int16_t scale = 0;
    int32_t actualSize = 0;
    int16_t bindType = 0;
    field.paramType = dataSource_->getActualType(dataType, precision, scale, actualSize, bindType);
    field.paramSize = actualSize;
    field.typeAux = bindType;
    return field;
}

void CommandBuilder::describField(const std::string& name, int32_t dataType, int32_t size, bool required,
                                  const Variant& value, const Variant& defaultValue) {
    FieldDesc field = describe(name, dataType, size);
    field.required = required;
    // Without a default the field keeps an Empty one, which checkFields reads as "no default".
    if (!defaultValue.isMissing()) field.defaultValue = defaultValue;
    fieldList_.push_back(std::move(field));
    // A field described without a value is known to the builder but not present in the record, so
    // the statements leave it out until a value is set.
    if (!value.isMissing()) {
        if (!fields_) fields_ = lumo::Dictionary::create();
        fields_->setItem(name, value);
    }
}

// Describe the parameters in the order of the question marks in the filter, since they are bound
// by position.
void CommandBuilder::describParam(const std::string& name, int32_t dataType, int32_t size, const Variant& value) {
    paramList_.push_back(describe(name, dataType, size));
    if (!value.isMissing()) {
        // Unlike the fields, the parameter record is not created on demand: set Params before
        // giving a value here.
        if (!params_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder.DescribParam");
        params_->setItem(name, value);
    }
}

// ---- values ------------------------------------------------------------------------------

void CommandBuilder::checkFields(bool createNew) {
    // Values in the record are replaced by their checked and converted forms, so the statements
    // built afterwards bind those.
    if (!fields_) automation::raise(automation::err::ObjectNotSet, "VyxBasqGL.CommandBuilder.CheckFields");
    for (const auto& field : fieldList_) {
        if (Variant* value = fields_->find(field.name)) {
            Variant checked = *value;
            CheckVariant(field.name, checked, VarTypeOfAdoType(field.dataType), field.size, field.required);
            fields_->setItem(field.name, checked);
        } else if (createNew && field.required) {
            // An absent required field matters only for a new row: it takes its default or raises.
            // On an update it stays absent and the column keeps its stored value.
            if (field.defaultValue.isEmpty()) automation::raise(err::Required, "VyxBasqGL.CommandBuilder.CheckFields");
            fields_->setItem(field.name, field.defaultValue);
        }
    }
}

// Dirty means that the record holds at least one described field; no value is compared with the
// stored row.
bool CommandBuilder::isFieldsDirty() const {
    if (!fields_) return false;
    for (const auto& field : fieldList_)
        if (fields_->lookup(field.name)) return true;
    return false;
}

// Follows the order of description, which lets one pass write the column names and another the
// placeholders and still match. The entries point into fieldList_, so use them before another
// field is described.
std::vector<CommandBuilder::Present> CommandBuilder::presentFields() const {
    std::vector<Present> present;
    if (!fields_) return present;
    for (const auto& field : fieldList_)
        if (const Variant* value = fields_->find(field.name)) present.push_back({&field, value->value()});
    return present;
}

const CommandBuilder::FieldDesc* CommandBuilder::findField(const std::string& name) const {
    // Names match without regard to case, so a key name may be written differently from its
    // description.
    for (const auto& field : fieldList_)
        if (automation::iequals(field.name, name)) return &field;
    return nullptr;
}

// ---- statements -----------------------------------------------------------------------------

void CommandBuilder::appendFieldParameter(const Present& field) {
    // Parameters are bound by position, so this must be called in the same order as the question
    // marks are written.
    command_->parameters()->add(command_->createParameter(field.field->name, field.field->paramType, ado::adParamInput,
                                                          field.field->paramSize, field.value));
}

// Writes the text and adds the parameters together: keys FNumber and FName with " or " give
// "FNumber=? or FName=?" and two parameters. The caller must have cleared older parameters, or the
// positions no longer match.
void CommandBuilder::appendKeyCondition(std::string& text, const std::vector<std::string>& keyFields,
                                        const lumo::Dictionary& values, const std::string& separator) {
    bool first = true;
    for (const auto& name : keyFields) {
        const FieldDesc* field = findField(name);
        // A key has to be described because its parameter type and size come from the description.
        if (!field) automation::raise(automation::err::InvalidCall, "CommandBuilder", "no described field " + name);
        if (!first) text += separator;
        first = false;
        text += name + "=?";
        command_->parameters()->add(command_->createParameter(std::string(), field->paramType, ado::adParamInput,
                                                              field->paramSize, values.item(name).value()));
    }
}

// Also fills the command's parameter list, so it is called once per statement on a cleared list.
std::string CommandBuilder::buildCommandText() {
    std::string text;
    switch (kind_) {
        case Kind::Insert: {
            text = "INSERT INTO " + table_ + " (";
            for (const auto& field : presentFields()) text += field.field->name + ",";
            text = replaceLast(text, ')') + " VALUES (";
            for (const auto& field : presentFields()) {
                text += "?,";
                appendFieldParameter(field);
            }
            // The trailing comma becomes the closing bracket: "(?,?," ends as "(?,?)".
            return replaceLast(text, ')');
        }
        case Kind::Update:
            text = "UPDATE " + table_ + " SET ";
            for (const auto& field : presentFields()) {
                text += field.field->name + "=?,";
                appendFieldParameter(field);
            }
            text = replaceLast(text, ' ');
            break;
        case Kind::Delete: text = "DELETE FROM " + table_; break;
    }
    // Reached by updates and deletes only, as the insert has already returned. With an empty
    // filter the statement covers the whole table.
    if (!filter_.empty()) {
        text += " WHERE " + filter_;
        // The filter's parameters follow the SET values because WHERE comes last in the text.
        // Without a parameter record they are bound as Empty.
        for (const auto& param : paramList_) {
            const Variant value = params_ ? params_->item(param.name) : Variant();
            command_->parameters()->add(
                command_->createParameter(param.name, param.paramType, ado::adParamInput, param.paramSize, value));
        }
    }
    return text;
}

// Needs create to have run. A connection already set on the command is kept, and parameters left
// from an earlier statement are dropped.
void CommandBuilder::prepareCommand() {
    if (!command_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder");
    if (!command_->connection()) command_->setActiveConnection(Variant(connection_));
    clearParameters();
}

void CommandBuilder::clearParameters() { command_->parameters()->clear(); }

int64_t CommandBuilder::runCounted(const std::string& text) {
    command_->setCommandText(text);
    int64_t affected = 0;
    command_->execute(&affected, Variant::missing(), -1);
    // A negative count, which means the provider reported none, is stored as 0, while the return
    // value keeps it as it came.
    rowsAffected_ = static_cast<int32_t>(affected < 0 ? 0 : affected);
    return affected;
}

std::shared_ptr<ado::Recordset> CommandBuilder::runQuery(const std::string& text) {
    command_->setCommandText(text);
    return command_->execute(nullptr, Variant::missing(), -1);
}

// Returns false without touching the database when an insert or update has no field to write. A
// delete takes nothing from the fields and so skips their check.
bool CommandBuilder::runCommand() {
    if (kind_ != Kind::Delete) {
        if (!isFieldsDirty()) return false;
        checkFields(kind_ == Kind::Insert);
    }
    prepareCommand();
    runCounted(buildCommandText());
    // Voted only after the statement has run; an error from the database leaves the method before
    // this line.
    if (dataSource_) dataSource_->setComplete();
    return true;
}

bool CommandBuilder::execInsert() {
    kind_ = Kind::Insert;
    return runCommand();
}

bool CommandBuilder::execUpdate() {
    kind_ = Kind::Update;
    return runCommand();
}

void CommandBuilder::execDelete() {
    kind_ = Kind::Delete;
    runCommand();
}

// ---- one record ------------------------------------------------------------------------------

Variant CommandBuilder::execInsertObject(const std::string& pkField, const Variant& keyFields, int32_t seed,
                                         int32_t increment, bool autoIncrement) {
    // A record without any described field is no error: the result is Empty and no row counts as
    // written.
    if (!isFieldsDirty()) {
        rowsAffected_ = 0;
        return Variant();
    }
    kind_ = Kind::Insert;
    // Runs before the duplicate search, so the search compares converted values and filled-in
    // defaults, the same ones that will be inserted.
    checkFields(true);
    const std::vector<std::string> keys = keyFieldNames(keyFields);
    // A clash can be cured by counting up only when FNumber is among the keys; nameTest merely
    // chooses the message.
    bool codeTest = false, nameTest = false;
    for (const auto& key : keys) {
        codeTest = codeTest || key == "FNumber";
        nameTest = nameTest || key == "FName";
    }
    prepareCommand();
    // In t_ItemClass one equal key field already makes a duplicate; in other tables all key fields
    // must be equal together.
    const std::string separator = table_ == "t_ItemClass" ? " or " : " AND ";
    // Tries codes until one is free: with "0001" and "0002" taken, a record with "0001" ends up as
    // "0003". It stops with an error when counting up is not allowed or gives no next code.
    while (true) {
        // Each pass adds its key parameters again, so those of the pass before must go.
        clearParameters();
        std::string text = "SELECT " + pkField + " FROM " + table_ + " WHERE ";
        appendKeyCondition(text, keys, *fields_, separator);
        auto found = runQuery(text);
        if (!hasRow(found)) break;
        // Rows of these two tables share their key fields by design.
        if (table_ == "T_Pos_PaymentType" || table_ == "T_Branch_Group_Info") break;
        if (!codeTest)
            automation::raise(err::Duplicate, kInsertSource, nameTest ? "不允许名称重复！" : "不允许数据重复！");
        // Counting up needs both a code in the record and the caller's consent through
        // autoIncrement.
        if (!fields_->lookup("FNumber") || !autoIncrement)
            automation::raise(err::Duplicate, kInsertSource, "不允许代码重复！");
        // A code that cannot be counted up any further stays a duplicate.
        const std::string next = IncrementNumber(fields_->item("FNumber").value().toString());
        if (next.empty()) automation::raise(err::Duplicate, kInsertSource, "不允许代码重复！");
        fields_->setItem("FNumber", Variant(next));
    }
    // Derived after the loop because the code may have changed there: "01.009" gives the short
    // number "009". Both derived fields are set only when the record already has them.
    if (fields_->lookup("FShortNumber"))
        fields_->setItem("FShortNumber", Variant(SplitLastSegment(fields_->item("FNumber").value().toString()).second));
    if (fields_->lookup("FFullNumber")) fields_->setItem("FFullNumber", fields_->item("FNumber"));
    clearParameters();
    if (useAutoNumbers()) {
        // The database assigns the key here, so the row is inserted first and its key is read back
        // through the key fields.
        execInsert();
        // The parameters of the insert are still on the command and would shift the positions in
        // the query below.
        clearParameters();
        std::string text = "SELECT " + pkField + " FROM " + table_ + " WHERE ";
        // Joined with AND even for t_ItemClass, since the new row matches all its key fields,
        // while OR could find another row.
        appendKeyCondition(text, keys, *fields_, " AND ");
        auto row = runQuery(text);
        // The result stays 0 when the new row cannot be found again.
        Variant result(0);
        if (hasRow(row)) result = row->value(size_t{0});
        if (row && row->state() != 0) row->close();
        return result;
    }
    // A key that the record gives is written once, as given; only a record
    // without one takes a number from the host's numbering service.
    if (const FieldDesc* key = findField(pkField); key && fields_->lookup(key->name)) {
        execInsert();
        // Returns the key as checkFields left it, so already converted to its column's type.
        return fields_->item(key->name);
    }
    // Taken only after the duplicate search has passed, so a record refused as a duplicate uses up
    // no number.
    const int32_t number = takeNextNumber(seed, increment);
    // The number is written into the text as the first column and needs no parameter. pkField
    // cannot appear twice: had it been described and present, the branch above would have
    // returned.
    std::string text = "INSERT INTO " + table_ + " (" + pkField + ",";
    for (const auto& field : presentFields()) text += field.field->name + ",";
    text = replaceLast(text, ')') + " VALUES (" + std::to_string(number) + ",";
    for (const auto& field : presentFields()) {
        text += "?,";
        appendFieldParameter(field);
    }
    runCounted(replaceLast(text, ')'));
    return Variant(number);
}

bool CommandBuilder::execUpdateObject(const std::string& pkField, const Variant& pkValue, const Variant& keyFields) {
    // Nothing to write is reported as false, before any query runs.
    if (!isFieldsDirty()) return false;
    kind_ = Kind::Update;
    checkFields(false);
    prepareCommand();
    // The row's key goes into the text as a quoted literal, so the parameter list holds just the
    // key fields or the SET values.
    const std::string key = QelMCardManage::SqlString(pkValue.value().toString());
    const std::vector<std::string> keys = keyFieldNames(keyFields);
    std::string names;
    for (const auto& name : keys) names += (names.empty() ? "" : ",") + name;
    // Reads the stored key fields, which proves that the row exists and supplies those the record
    // does not give.
    auto current = runQuery("SELECT " + names + " FROM " + table_ + " WHERE " + pkField + "=" + key);
    if (!hasRow(current)) automation::raise(err::NotFound, kUpdateSource);
    bool anyPresent = false;
    auto keyValues = lumo::Dictionary::create();
    for (size_t i = 0; i < current->fieldCount(); ++i) {
        const std::string& column = current->fieldInfo(i).name;
        const Variant* given = fields_->find(column);
        anyPresent = anyPresent || given != nullptr;
        // Given values take precedence over stored ones: with "01" and "A" stored and only the
        // name "B" given, the search below looks for "01" with "B".
        keyValues->setItem(column, given ? given->value() : current->value(i));
    }
    current->close();
    // When the record gives no key field the combination cannot change, so the search for a
    // duplicate is skipped.
    if (anyPresent) {
        clearParameters();
        // The brackets are needed for the " or " form: AND binds tighter, and without them the
        // exclusion of the row itself would apply to the last key field only.
        std::string text = "SELECT " + pkField + " FROM " + table_ + " WHERE (";
        appendKeyCondition(text, keys, *keyValues, table_ == "t_ItemClass" ? " or " : " AND ");
        auto other = runQuery(text + ") AND " + pkField + "<>" + key);
        if (hasRow(other)) automation::raise(err::Duplicate, kUpdateSource);
        if (other && other->state() != 0) other->close();
        // The SET values must start at the first position. Without the search the list is still
        // empty, as reading the current row adds no parameter.
        clearParameters();
    }
    std::string text = "UPDATE " + table_ + " SET ";
    for (const auto& field : presentFields()) {
        text += field.field->name + "=?,";
        appendFieldParameter(field);
    }
    // The last comma becomes the space before WHERE.
    runCounted(replaceLast(text, ' ') + "WHERE " + pkField + "=" + key);
    return true;
}

void CommandBuilder::execDeleteObject(const std::string& pkField, const Variant& pkValue, bool raiseExistenceError) {
    kind_ = Kind::Delete;
    prepareCommand();
    const TypeContext& type = typeContext();
    std::string text;
    // For shop groups the item is first resolved to its group, and all rows of that group go: if
    // items 5 and 6 share group 2, deleting 5 removes both. The table is fixed here, so table_ and
    // pkField play no part.
    if (type.baseNumber == kShopGroups)
        text =
            "DELETE FROM T_Branch_Group_Info where FGroupId=(Select top 1 FGroupID from T_Branch_Group_Info where "
            "FItemID=" +
            wholeNumberText(pkValue, kDeleteSource) + ")";
    else text = "DELETE FROM " + table_ + " WHERE " + pkField + "=" + keyLiteral(pkValue, type.keyQuote, kDeleteSource);
    runCounted(text);
    // By default a delete that removes nothing passes quietly; the caller asks for the error by
    // the flag.
    if (rowsAffected_ == 0 && raiseExistenceError)
        automation::raise(err::NotFound, kDeleteSource, "所要删除的记录不存在，可能已经被删除！");
}

int32_t CommandBuilder::commandTimeout() const {
    // The timeout lives on the command, so create must come first, and calling create again starts
    // a new command without the value set here.
    if (!command_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder.CommandTimeout");
    return command_->commandTimeout();
}

void CommandBuilder::setCommandTimeout(int32_t seconds) {
    if (!command_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder.CommandTimeout");
    command_->setCommandTimeout(seconds);
}

// ---- host services ---------------------------------------------------------------------------

std::string CommandBuilder::loginProperties() const {
    // The host services are called with this login text, so they need a data source that carries a
    // login.
    auto parse = dataSource_ ? dataSource_->parseObject() : nullptr;
    if (!parse) automation::raise(automation::err::ObjectNotSet, "CommandBuilder", "the data source has no login");
    return parse->propsString();
}

// Asks the system profile on each call and caches nothing. A nonzero number means that the
// database numbers the rows itself.
bool CommandBuilder::useAutoNumbers() {
    auto profile = host::ProxyGlobal::instance()->createInstance("QelBasqBase.SystemProfile");
    Variant setting = profile->call("GetProfile", loginProperties(), "Base", "AutoNumbers");
    return lumo::StringTools::instance()->valueOr(setting, Variant(0)).toDouble() != 0;
}

int32_t CommandBuilder::takeNextNumber(int32_t seed, int32_t increment) {
    auto numbers = host::ProxyGlobal::instance()->createInstance("QelBasqBase.TakeNumber");
    // Passed by reference as local copies, so anything the service writes back does not reach
    // table_ or the caller's values.
    Variant table(table_), from(seed), step(increment);
    return numbers
        ->call("GetNextNumber", loginProperties(), automation::byRef(table), automation::byRef(from),
               automation::byRef(step))
        .toLong();
}

// ---- late-bound forms --------------------------------------------------------------------------

void CommandBuilder::initLate(const Variant& dataSource) {
    auto source = std::dynamic_pointer_cast<host::IDataSource>(dataSource.toObject());
    if (!source) automation::raise(automation::err::TypeMismatch, "CommandBuilder.InitClassDataEnv");
    initClassDataEnv(std::move(source));
}

void CommandBuilder::createLate(const std::string& table, const Variant& fields, const Variant& connection) {
    std::shared_ptr<lumo::Dictionary> record;
    if (!fields.isMissing()) {
        record = std::dynamic_pointer_cast<lumo::Dictionary>(fields.toObject());
        // An empty object reference is accepted as "no record"; only an object of another class
        // raises.
        if (fields.toObject() && !record) automation::raise(automation::err::TypeMismatch, "CommandBuilder.Create");
    }
    std::shared_ptr<ado::Connection> cn;
    // An object that is no ADO connection becomes null here, and create then falls back to the
    // data source's connection.
    if (!connection.isMissing()) cn = std::dynamic_pointer_cast<ado::Connection>(connection.toObject());
    create(table, record, std::move(cn));
}

void CommandBuilder::describFieldLate(const std::string& name, int32_t dataType, std::optional<int32_t> size,
                                      std::optional<bool> required, const Variant& value, const Variant& defaultValue) {
    // A size left out becomes 0, for which CheckVariant sets no length limit, and the field is
    // optional unless stated otherwise.
    describField(name, dataType, size.value_or(0), required.value_or(false), value, defaultValue);
}

void CommandBuilder::describParamLate(const std::string& name, int32_t dataType, std::optional<int32_t> size,
                                      const Variant& value) {
    describParam(name, dataType, size.value_or(0), value);
}

Variant CommandBuilder::execInsertObjectLate(const std::string& pkField, const Variant& keyFields,
                                             std::optional<int32_t> seed, std::optional<int32_t> increment,
                                             std::optional<bool> autoIncrement) {
    // Without autoIncrement a code already taken raises an error and is not counted up.
    return execInsertObject(pkField, keyFields, seed.value_or(0), increment.value_or(0), autoIncrement.value_or(false));
}

void CommandBuilder::execDeleteObjectLate(const std::string& pkField, const Variant& pkValue,
                                          std::optional<bool> raiseExistenceError) {
    execDeleteObject(pkField, pkValue, raiseExistenceError.value_or(false));
}

Variant CommandBuilder::fieldsLate() const { return Variant(fields_); }

void CommandBuilder::setFieldsLate(const Variant& fields) {
    // The dictionary is shared here, not copied as in create, so checks and counted-up codes
    // change the caller's object. An object of another class leaves the builder without fields.
    fields_ = std::dynamic_pointer_cast<lumo::Dictionary>(fields.toObject());
}

Variant CommandBuilder::paramsLate() const { return Variant(params_); }

void CommandBuilder::setParamsLate(const Variant& params) {
    // Shared with the caller as well. Set it before describParam is called with a value, because
    // that method writes into it.
    params_ = std::dynamic_pointer_cast<lumo::Dictionary>(params.toObject());
}

}  // namespace QelLSMBaseData
