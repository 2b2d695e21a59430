/*
 * Answers for one base-data type out of its row in the type table. Construction copies the row's
 * settings into the thread's type context, so the object created last decides which key and number
 * columns are current. Later calls read only the row and the pay flag kept at construction. The
 * late-bound forms unpack their variants, fill in query type 0 when it is left out, and forward to
 * the typed methods.
 */
#include "RetailTypeInfo.h"

#include "CommandBuilder.h"
#include "QelMCardManage/SqlText.h"
#include "SqlValues.h"
#include "TypeContext.h"
#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"

namespace QelLSMBaseData {

RetailTypeInfo::RetailTypeInfo(const RetailType& type) : type_(type) {
    TypeContext& context = typeContext();
    if (type.settings) {
        context.keyField = type.settings->keyField;
        context.numberField = type.settings->numberField;
        context.keyQuote = type.settings->keyQuote;
        context.statusField = type.settings->statusField;
        context.maxIDSQL = type.settings->maxIDSQL;
        context.keyScope = type.settings->keyScope;
    }
    // The number comes from the context, not from the row, so the caller must set baseNumber
    // before creating the object: 625 gives 1, 624 gives 0. Other types get values such as -3
    // (621), which their list queries ignore.
    payFlag_ = static_cast<int16_t>(context.baseNumber - 624);
    setAccessObjectType(type.accessObjectType);
    setAccessObjectID(type.accessObjectID);
}

const automation::ClassInfo& RetailTypeInfo::classInfo() const { return infoMembers(); }

const automation::ClassInfo& RetailTypeInfo::infoMembers() {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<RetailTypeInfo>("IBaseDataInfo", [](auto& c) {
            c.method("AfterModify", &RetailTypeInfo::afterModifyLate);
            c.method("ConstructDataField", &RetailTypeInfo::constructDataFieldLate);
            c.method("GetFilterSQL", &RetailTypeInfo::getFilterSQL);
            c.method("GetQuerySQL", &RetailTypeInfo::getQuerySQLLate);
            using NumberGet = int32_t (RetailTypeInfo::*)() const;
            using NumberLet = void (RetailTypeInfo::*)(int32_t);
            // The accessors are inherited, so the casts turn them into members of RetailTypeInfo,
            // the class this table is built for.
            c.property("AccessObjectID", NumberGet(&RetailTypeInfo::accessObjectID),
                       NumberLet(&RetailTypeInfo::setAccessObjectID));
            c.property("AccessObjectType", NumberGet(&RetailTypeInfo::accessObjectType),
                       NumberLet(&RetailTypeInfo::setAccessObjectType));
        });
    return info;
}

int32_t RetailTypeInfo::afterModify(const std::shared_ptr<lumo::Dictionary>&, int32_t) { return 0; }

bool RetailTypeInfo::constructDataField(CommandBuilder& cb, int32_t queryType) {
    // No column is described as required, so the builder's check neither fills in a default nor
    // raises 0x80044043 for a column the record lacks.
    if (queryType == 0)
        for (const auto& field : type_.fields) cb.describField(field.name, field.dataType, field.size, false);
    return true;
}

std::string RetailTypeInfo::getFilterSQL(const std::string& name, const automation::Variant& value) {
    const std::string text = value.value().toString();
    if (name == "FItemID") return name + "=" + (isWholeNumber(value) ? text : QelMCardManage::SqlString(text));
    if (name == "FNumber" || name == "FName") return name + "=" + QelMCardManage::SqlString(text);
    return {};
}

std::string RetailTypeInfo::getQuerySQL(int32_t queryType) { return type_.query(queryType, payFlag_); }

int32_t RetailTypeInfo::afterModifyLate(automation::Variant& properties, int32_t eType) {
    // An object that is not a dictionary arrives as null here, so an override of afterModify has
    // to accept null.
    return afterModify(std::dynamic_pointer_cast<lumo::Dictionary>(properties.toObject()), eType);
}

bool RetailTypeInfo::constructDataFieldLate(automation::Variant& cb, std::optional<int32_t> queryType) {
    auto builder = std::dynamic_pointer_cast<CommandBuilder>(cb.toObject());
    // Unlike the properties above, the builder is dereferenced, so a wrong object must stop here.
    if (!builder) automation::raise(automation::err::TypeMismatch, "IBaseDataInfo.ConstructDataField");
    return constructDataField(*builder, queryType.value_or(0));
}

}  // namespace QelLSMBaseData
