/*
 * Serves late-bound callers with the records of a class type and with the bill that shows one. The
 * template holds a class type id, looks up that type's row in ICClassType, and lists records from
 * the table the row names. The bill is given such a template, or another object with a
 * ClassTypeID, and showing it records a screen request with HostScreens. Both classes are created
 * through the names registered at the end.
 */
#include "host/BillScreens.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/HostScreens.h"

namespace host {

// The attribute is matched without regard to case and replaced by a fixed column name, since a
// column cannot be passed as a parameter the way the id is. A missing row and a NULL column both
// come back as "", so a caller cannot tell them apart.
std::string ClassTemplate::classType(const std::string& attribute) {
    std::string column;
    if (automation::iequals(attribute, "FTableName")) column = "FTableName";
    else if (automation::iequals(attribute, "FName")) column = "FName";
    else if (automation::iequals(attribute, "FID")) column = "FID";
    else
        automation::raise(automation::err::InvalidCall, "ZarClassTpl.DataSrv.ClassType",
                          "A class type has no attribute " + attribute + ".");
    auto value =
        firstValue(*AccountSet::openCurrent(), "select " + column + " from ICClassType where FID = ?", {classTypeId_});
    return value && !value->isNull() ? value->toText() : std::string();
}

automation::ObjectPtr ClassTemplate::getNewBaseItemList(const automation::Variant&, int32_t topN,
                                                        const std::string& condition,
                                                        const automation::Variant& order) {
    std::string table = classType("FTableName");
    if (table.empty())
        automation::raise(automation::err::InvalidCall, "ZarClassTpl.DataSrv.GetNewBaseItemList",
                          "The account set has no class type " + std::to_string(classTypeId_) + ".");
    // The table is given its own name as alias, so a condition or order may qualify columns with
    // it. For a table t_X and topN 5 the text begins "select top 5 t_X.FItemID, t_X.FNumber,
    // t_X.FName from t_X t_X"; a topN of 0 or less lists all records.
    std::string sql = "select " + (topN > 0 ? "top " + std::to_string(topN) + " " : std::string()) + table +
                      ".FItemID, " + table + ".FNumber, " + table + ".FName from " + table + " " + table;
    if (!condition.empty()) sql += " where " + condition;
    // An order that yields no text falls back to the record number, so the list has a defined
    // order, which also decides the records that "top" keeps.
    std::string by = order.textOrEmpty();
    sql += " order by " + (by.empty() ? table + ".FNumber" : by);
    return lastResultRecordset(AccountSet::openCurrent(), sql);
}

const automation::ClassInfo& ClassTemplate::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ClassTemplate>("DataSrv", [](auto& c) {
        c.property("ClassTypeID", &ClassTemplate::classTypeID, &ClassTemplate::setClassTypeID);
        c.method("ClassType", &ClassTemplate::classType);
        c.method("GetNewBaseItemList", &ClassTemplate::getNewBaseItemList);
    });
    return info;
}

void SingleClassBill::show() {
    std::string classType;
    std::string name;
    // Only a ClassTemplate can look up a name. Another object gives just its ClassTypeID, and with
    // no data source, or one without that member, the request is recorded with both texts empty.
    if (auto tpl = std::dynamic_pointer_cast<ClassTemplate>(dataSrv_)) {
        classType = std::to_string(tpl->classTypeID());
        try {
            // Needs the account set, so it can fail where the id alone would do. An
            // AutomationError leaves the name empty and the request is still recorded; another
            // kind of exception ends the call before that.
            name = tpl->classType("FName");
        } catch (const automation::AutomationError&) {
            // The bill is named by its class type alone.
            automation::DropError(automation::Dropped::Look);
        }
    } else if (dataSrv_ && dataSrv_->hasMember("ClassTypeID")) {
        classType = dataSrv_->get("ClassTypeID").toString();
    }
    HostScreens::record(ScreenRequest{"bill", classType, name}, true);
}

const automation::ClassInfo& SingleClassBill::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<SingleClassBill>("ClassInfoManager", [](auto& c) {
            c.property("BillViewMode", &SingleClassBill::billViewMode, &SingleClassBill::setBillViewMode);
            c.objectProperty("DataSrv", &SingleClassBill::dataSrv, &SingleClassBill::setDataSrv);
            c.property("ParentID", &SingleClassBill::parentID, &SingleClassBill::setParentID);
            c.method("Show", &SingleClassBill::show);
        });
    return info;
}

void registerBillScreens() {
    auto& registry = automation::Registry::instance();
    registry.addClass<ClassTemplate>("ZarClassTpl.DataSrv");
    registry.addClass<SingleClassBill>("ZarSingleClassBill.ClassInfoManager");
}

}  // namespace host
