/*
 * Builds and runs INSERT, UPDATE and DELETE statements for one table, with the field values bound
 * as parameters. A caller sets the data source, calls create for the table and a fresh command,
 * and describes the fields; an insert or update then takes only the described fields that have an
 * entry in values_. The ? marks are matched by position, so text and parameters must both follow
 * the order of includedFields. Parameters collect on command_, so each insert or update needs its
 * own create.
 */
#include "QelMCardManage/CommandBuilder.h"

#include "QelMCardManage/SqlText.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Parameter.h"
#include "ado/Parameters.h"
#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"

namespace QelMCardManage {

const automation::ClassInfo& CommandBuilder::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<CommandBuilder>("CommandBuilder", [](auto& c) {
            c.method("Create", &CommandBuilder::createLate);
            c.method("DescribField", &CommandBuilder::describLate);
            c.method("ExecDelete", &CommandBuilder::execDelete);
            c.method("ExecInsert", &CommandBuilder::insertLate);
            c.method("ExecUpdate", &CommandBuilder::execUpdate);
            c.method("InitClassDataEnv", &CommandBuilder::initLate);
        });
    return info;
}

void CommandBuilder::initClassDataEnv(std::shared_ptr<host::IDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
}

// Starts a new command but keeps the descriptions already made, and replaces values_ only when a
// dictionary is given. That dictionary is shared, not copied, so a value later passed to
// describField also shows up in the caller's own. Values described before a create that brings a
// dictionary stay behind in the old one.
void CommandBuilder::create(const std::string& table, std::shared_ptr<lumo::Dictionary> fields,
                            std::shared_ptr<ado::Connection> connection) {
    table_ = table;
    if (fields) values_ = std::move(fields);
    command_ = std::make_shared<ado::Command>();
    command_->setCommandType(ado::adCmdText);
    // A connection passed in is used as it is, so the statement joins whatever work is under way
    // on it. The data source is needed here only when none is passed.
    if (!connection) {
        if (!dataSource_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder.Create");
        connection = dataSource_->connection();
    }
    connection_ = std::move(connection);
}

// Needs the data source even when create was given a connection, because getActualType turns the
// declared type into the parameter's type and size. Only a missing value leaves values_ alone: a
// null one is stored, and the field then takes part in the statement.
void CommandBuilder::describField(const std::string& name, int32_t dataType, int32_t size, bool required,
                                  const automation::Variant& value, const automation::Variant& defaultValue) {
    if (!dataSource_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder.DescribField");
    FieldDescription field;
    field.name = name;
    field.dataType = dataType;
    field.size = size;
    field.required = required;
    field.defaultValue = defaultValue;
    int32_t precision = size;
    int16_t scale = 0;
    int32_t actualSize = 0;
    int16_t bindType = 0;
    // precision goes in holding the declared size. Of the figures the call fills in only
    // actualSize is kept, next to the returned type.
    field.parameterType = dataSource_->getActualType(dataType, precision, scale, actualSize, bindType);
    field.parameterSize = actualSize;
    descriptions_.push_back(std::move(field));
    if (!value.isMissing()) {
        if (!values_) values_ = lumo::Dictionary::create();
        values_->setItem(name, value);
    }
}

// Follows the order of descriptions_, not of the dictionary, which gives columnList and
// placeholderList the same sequence in separate calls. With A, B and C described and values for C
// and A, the result is A, C. The entries point into descriptions_, so no field may be described
// while they are in use.
std::vector<CommandBuilder::Included> CommandBuilder::includedFields() const {
    if (!values_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder");
    std::vector<Included> included;
    for (const auto& field : descriptions_)
        if (const automation::Variant* value = values_->find(field.name)) included.push_back({&field, value->value()});
    return included;
}

void CommandBuilder::appendParameter(const Included& field) {
    command_->parameters()->add(command_->createParameter(field.field->name, field.field->parameterType,
                                                          ado::adParamInput, field.field->parameterSize, field.value));
}

std::string CommandBuilder::columnList() const {
    std::string list;
    for (const auto& field : includedFields()) list += field.field->name + ",";
    return list;
}

// Adds the parameters while it writes the text, so it may be called only once per statement.
// Fields A and B give "A=?,B=?,", with the last comma left for replaceLast.
std::string CommandBuilder::assignmentList() {
    std::string list;
    for (const auto& field : includedFields()) {
        list += field.field->name + "=?,";
        appendParameter(field);
    }
    return list;
}

// Adds the parameters as assignmentList does. columnList adds none, so an insert that calls both
// binds each value once.
std::string CommandBuilder::placeholderList() {
    std::string list;
    for (const auto& field : includedFields()) {
        list += "?,";
        appendParameter(field);
    }
    return list;
}

// Raises unless create has run. A connection the command already has is kept.
void CommandBuilder::bindConnection() {
    if (!command_) automation::raise(automation::err::ObjectNotSet, "CommandBuilder");
    if (!command_->connection()) command_->setActiveConnection(automation::Variant(connection_));
}

void CommandBuilder::run(const std::string& text) {
    command_->setCommandText(text);
    command_->execute(nullptr, automation::Variant::missing(), ado::adExecuteNoRecords);
}

int64_t CommandBuilder::runCounted(const std::string& text) {
    command_->setCommandText(text);
    int64_t affected = 0;
    command_->execute(&affected, automation::Variant::missing(), ado::adExecuteNoRecords);
    return affected;
}

// The last character of a list, the comma after its last entry (or the
// opening bracket of an empty one), replaced.
static std::string replaceLast(std::string text, char with) {
    if (!text.empty()) text.back() = with;
    return text;
}

// Takes neither parameters nor values_, so it works with no field described; the key goes into the
// text through SqlString.
void CommandBuilder::execDelete(const std::string& keyField, const std::string& keyValue) {
    bindConnection();
    run("DELETE FROM " + table_ + " WHERE " + keyField + "=" + SqlString(keyValue));
}

// For table T with fields A and B, "INSERT INTO T (A,B," has its last comma turned into the
// closing bracket, then " VALUES (?,?," is added and closed the same way. Both arguments are
// ignored.
void CommandBuilder::execInsert(const std::string&, const std::string&) {
    bindConnection();
    std::string text = replaceLast("INSERT INTO " + table_ + " (" + columnList(), ')');
    text = replaceLast(text + " VALUES (" + placeholderList(), ')');
    run(text);
}

// The last comma becomes the space before WHERE: "UPDATE T SET A=?,B=?," turns into "UPDATE T SET
// A=?,B=? ". False means that no row was counted as changed, for example because none has the key.
bool CommandBuilder::execUpdate(const std::string& keyField, const std::string& keyValue) {
    bindConnection();
    std::string text = replaceLast("UPDATE " + table_ + " SET " + assignmentList(), ' ');
    return runCounted(text + "WHERE " + keyField + "=" + SqlString(keyValue)) > 0;
}

// An object of another kind and no object at all both fail the cast and raise, so dataSource_ is
// not overwritten with null.
void CommandBuilder::initLate(const automation::Variant& dataSource) {
    auto source = std::dynamic_pointer_cast<host::IDataSource>(dataSource.toObject());
    if (!source) automation::raise(automation::err::TypeMismatch, "CommandBuilder.InitClassDataEnv");
    initClassDataEnv(std::move(source));
}

// Nothing passed as fields counts as none given, and create then keeps its values_; an object that
// is not a Lumo dictionary raises. A connection object of another class becomes null here, and
// create turns to the data source for one.
void CommandBuilder::createLate(const std::string& table, const automation::Variant& fields,
                                const automation::Variant& connection) {
    std::shared_ptr<lumo::Dictionary> record;
    if (!fields.isMissing()) {
        record = std::dynamic_pointer_cast<lumo::Dictionary>(fields.toObject());
        if (fields.toObject() && !record) automation::raise(automation::err::TypeMismatch, "CommandBuilder.Create");
    }
    std::shared_ptr<ado::Connection> cn;
    if (!connection.isMissing()) cn = std::dynamic_pointer_cast<ado::Connection>(connection.toObject());
    create(table, std::move(record), std::move(cn));
}

// An omitted size goes on as 0 and an omitted required as False. value is passed through
// untouched, because describField itself tests whether it is missing.
void CommandBuilder::describLate(const std::string& name, int32_t dataType, std::optional<int32_t> size,
                                 std::optional<bool> required, const automation::Variant& value,
                                 const automation::Variant& defaultValue) {
    describField(name, dataType, size.value_or(0), required.value_or(false), value, defaultValue);
}

void CommandBuilder::insertLate(const automation::Variant&, const automation::Variant&) { execInsert(); }

}  // namespace QelMCardManage
