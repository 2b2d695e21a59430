// The record queries of the current type: its list query, wrapped as VW.
#include "QelLSMBaseData/BaseDataMaintain.h"

#include "IBaseDataInfo.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "TypeContext.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace QelLSMBaseData {

using automation::Variant;

namespace {

// The condition that keeps to enabled records, by the type's status column.
std::string statusCondition(const std::string& statusField) {
    // A type without a status column still needs a condition, because getDetail appends this text
    // after "And"; 1=1 lets every row through.
    if (statusField.empty()) return " 1=1 ";
    if (statusField == "FDeleted") return " FDeleted=0 ";
    return statusField + "=0 ";
}

}  // namespace

// Returns the open recordset, or a Vector of its rows when package is set, and null when the query
// gave no open recordset. The last argument is not used. Filter and order apply outside the type's
// own query, so they can name only columns that VW exposes.
automation::ObjectPtr BaseDataMaintain::getList(int32_t options, const std::string& filter, const std::string& order,
                                                bool package, int32_t) {
    automation::CallScope scope(*this, "GetList");
    auto info = requireInfo("GetList");
    resetDataSource(propsString());
    std::string sql = "Select * From (" + info->getQuerySQL(options) + ") VW";
    // The brackets keep a filter that contains "Or" together.
    if (!filter.empty()) sql += " Where (" + filter + ")";
    if (!order.empty()) sql += " Order By " + order;
    info.reset();
    auto rs = executeQuery(sql);
    if (!rs || rs->state() == 0) return nullptr;
    if (package) return QelMCardManage::RecordsetToCollection(*rs);
    return rs;
}

std::shared_ptr<lumo::Dictionary> BaseDataMaintain::getDetail(const std::string& name, const Variant& value,
                                                              const std::string& filter, int32_t queryType) {
    automation::CallScope scope(*this, "GetDetail");
    auto info = requireInfo("GetDetail");
    dataSource().setComplete();
    resetDataSource(propsString());
    const std::string query = info->getQuerySQL(queryType);
    // Joined in the order filter, name and value, status. With the filter "A=1" and the status
    // column FDeleted the text ends in "FDeleted=0", so a disabled record is answered with null as
    // if it did not exist.
    std::string condition = filter;
    if (!filter.empty()) condition += " And ";
    condition += info->getFilterSQL(name, value);
    if (!condition.empty()) condition += " And ";
    condition += statusCondition(typeContext().statusField);
    info.reset();
    auto rs = executeQuery("Select * From (" + query + ") As VW Where (" + condition + ")");
    if (!rs || rs->state() == 0 || rs->eof()) return nullptr;
    return QelMCardManage::RecordsetToDictionary(*rs);
}

automation::ObjectPtr BaseDataMaintain::existCheck(const std::string& name, const Variant& value) {
    automation::CallScope scope(*this, "ExistCheck");
    auto answer = automation::CreateObject("ZarVBF.ReturnCollection");
    // The answer for nothing found is filled in first: false, -1 and no object. It is overwritten
    // only when the query returns rows.
    answer->let("ReturnOK", false);
    answer->let("ReturnValue", int16_t{-1});
    answer->set("ReturnObject", Variant::nothing());
    dataSource().setComplete();
    resetDataSource(propsString());
    auto info = requireInfo("ExistCheck");
    // Uses the type's query 1 and adds no status condition of its own, unlike getDetail.
    const std::string sql =
        "Select * From (" + info->getQuerySQL(1) + ") As VW Where (" + info->getFilterSQL(name, value) + ")";
    info.reset();
    auto rs = executeQuery(sql);
    if (rs && rs->state() != 0 && rs->recordCount() > 0) {
        answer->let("ReturnOK", true);
        // ReturnValue carries the number of matches, and ReturnObject the rows themselves.
        answer->let("ReturnValue", rs->recordCount());
        answer->set("ReturnObject", Variant(QelMCardManage::RecordsetToCollection(*rs)));
    }
    return answer;
}

// Arguments left out mean query 0, no filter, no order and an open recordset instead of a Vector.
Variant BaseDataMaintain::getListLate(std::optional<int32_t> options, std::optional<std::string> filter,
                                      std::optional<std::string> order, std::optional<bool> package,
                                      std::optional<int32_t> userID) {
    return Variant(getList(options.value_or(0), filter.value_or(""), order.value_or(""), package.value_or(false),
                           userID.value_or(0)));
}

Variant BaseDataMaintain::getDetailLate(const std::string& name, const Variant& value,
                                        std::optional<std::string> filter, std::optional<int32_t> queryType) {
    return Variant(getDetail(name, value, filter.value_or(""), queryType.value_or(0)));
}

}  // namespace QelLSMBaseData
