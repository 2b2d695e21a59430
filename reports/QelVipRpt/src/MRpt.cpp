/*
 * Collects the member reports' column declarations and reads the login properties string. The
 * report framework reaches the column side through the function table of memberModule:
 * SetHeaderVector sets the target vector, then each declared column passes through
 * declareMemberColumn and AddHeaderColumn into it. That vector and the properties parser are
 * shared by the whole process, so a later SetHeaderVector or ParsePropsString replaces what
 * earlier callers set. GetPropValue does not use the parser; it fetches and searches the string
 * anew on each call, except for LANGUAGE.
 */
#include "MRpt.h"

#include "MemberReports.h"

#include "QelMCardManage/AppProperties.h"
#include "QelRetailRpt/FilterTitleLines.h"
#include "RetailModule/MParse.h"
#include "automation/Registry.h"
#include "system/DesktopWindow.h"
#include "ui/Form.h"
#include "vb/Strings.h"

namespace QelVipRpt {

namespace {

// Returns a reference to the slot itself, so callers can replace the vector as well as read it.
std::shared_ptr<lumo::Vector>& memberHeaderSlot() {
    static std::shared_ptr<lumo::Vector> header;
    return header;
}

// The one parser behind ParsePropsString, GetParsedValue and GetLoginUserID, which is why the
// parse has to come before the two readers.
RetailModule::MParse& memberParser() {
    static RetailModule::MParse parser;
    return parser;
}

constexpr QelRetailRpt::FilterRangeLine kMemberPairLines[] = {
    {"BTypeIn", "ETypeIn", "收入类别", "收入类别", false},
    {"BItemNumber", "EItemNumber", "商品代码", "商品代码", false},
    {"BCustNumber", "ECustNumber", "客户代码", "客户代码", false},
    {"BDeptNumber", "EDeptNumber", "部门代码", "部门代码", false},
    {"BEmpNumber", "EEmpNumber", "业务员代码", "业务员代码", false},
    {"BStockNumber", "EStockNumber", "仓库代码", "仓库代码", false},
    {"BSupplyNumber", "ESupplyNumber", "供应商代码", "供应商代码", false},
    {"BAuxPropNumber", "EAuxPropNumber", "辅助属性", "辅助属性", true},
    {"BBatchNo", "EBatchNo", "批号", "批号", false},
    {"BBillNumber", "EBillNumber", "订单编号", "订单编号", true},
};

}  // namespace

void SetHeaderVector(std::shared_ptr<lumo::Vector> header) { memberHeaderSlot() = std::move(header); }

std::shared_ptr<lumo::Vector> currentHeaderVector() { return memberHeaderSlot(); }

void AddHeaderColumn(const std::string& caption, const std::string& headSecond, const std::string& colType,
                     const std::string& colName, bool visible, int16_t /*mask*/, double width, bool showTime) {
    auto column = lumo::Dictionary::create();
    column->setItem("FColCaption", caption);
    column->setItem("FHeadSecond", headSecond);
    column->setItem("FColType", colType);
    column->setItem("FColName", colName);
    column->setItem("FVisible", static_cast<int16_t>(visible ? 1 : 0));
    column->setItem("FWidth", width);
    column->setItem("FShowTime", showTime);
    // A vector made here stays in the slot, so the following columns join it until SetHeaderVector
    // replaces it.
    if (!memberHeaderSlot()) memberHeaderSlot() = lumo::Vector::create();
    memberHeaderSlot()->add(automation::Variant(column));
}

std::shared_ptr<lumo::Vector> BuildFilterTitle(const std::shared_ptr<lumo::Dictionary>& filter,
                                               std::shared_ptr<lumo::Dictionary>& property) {
    int32_t index = 0;
    return QelRetailRpt::startFilterTitle(filter, property, {kMemberPairLines, GetAppType, GetLangText}, index);
}

int32_t GetAppType() {
    automation::Variant v = QelMCardManage::GetAppProperty("AppType", 2);
    // An empty or null property also counts as edition 2, besides the default passed to the
    // lookup.
    return v.isEmptyOrNull() ? 2 : v.toLong();
}

std::string GetLangText(std::string_view text) { return std::string(text); }

std::string GetPropsString() {
    automation::ObjectPtr props = automation::CreateObject("QelPropsMgr.ShareProps");
    automation::Variant v = props->call("GetProperty", sys::currentProcessId(), std::string("PropsString"));
    return v.textOrEmpty();
}

bool ParsePropsString(std::string_view text) { return memberParser().parsePropsString(text); }

std::string GetParsedValue(std::string_view key) { return memberParser().getPropValue(key); }

int16_t GetLoginUserID() { return memberParser().getUserID(); }

// Cuts `rest` at the first separator and drops the separator: "a=b=c" with "=" returns "a" and
// leaves "b=c". Without a separator the whole text is returned and `rest` becomes empty, which
// lets a loop over it end.
std::string SplitFirst(std::string& rest, std::string_view separator) {
    const size_t at = rest.find(separator);
    if (at == std::string::npos) return std::exchange(rest, std::string());
    std::string first = rest.substr(0, at);
    rest.erase(0, at + separator.size());
    return first;
}

// Text without "=" is taken whole as the key and leaves nothing for NextPropValue.
std::string NextPropKey(std::string& rest) { return vb::Trim(SplitFirst(rest, "=")); }

// From " {a;b}x;N=1" this returns "a;b", drops "x" and leaves "N=1". A braced value keeps its
// inner spaces, while a plain one is trimmed. Without a closing brace the value is all that
// remains.
std::string NextPropValue(std::string& rest) {
    const std::string lead = vb::LTrim(rest);
    if (!lead.empty() && lead.front() == '{') {
        rest = lead.substr(1);
        std::string value = SplitFirst(rest, "}");
        SplitFirst(rest, ";");  // what follows the brace up to ";" is dropped
        return value;
    }
    return vb::Trim(SplitFirst(rest, ";"));
}

std::string GetPropValue(std::string_view key) {
    if (vb::UCase(key) == "LANGUAGE") return "chs";
    std::string props = GetPropsString();
    // Ends the string with ";" so that the last value has an end to be found like the others. The
    // empty test must come first, since back() needs a character.
    if (props.empty() || props.back() != ';') props += ';';
    const std::string wanted = vb::UCase(key) + "=";
    // The search runs on the upper-case copy but the value is cut from the original, so it keeps
    // its case. This relies on both having the same length.
    const std::string upper = vb::UCase(props);
    // A key counts only where a key begins: "UserID=" must not be read out
    // of "XUserID=".
    size_t at = upper.find(wanted);
    while (at != std::string::npos && at != 0 && upper[at - 1] != ';') at = upper.find(wanted, at + 1);
    if (at == std::string::npos) return {};
    const size_t from = at + wanted.size();
    // For "A=1;UserID=7;" and key "userid" the match is at 4, the value starts at 4 + 7 = 11 and
    // the next ";" is at 12, so one character, "7", is returned.
    return props.substr(from, props.find(';', from) - from);
}

void LoadFormTexts(ui::Form& form, std::shared_ptr<lumo::Dictionary>& texts, std::string_view /*formKey*/) {
    if (vb::LCase(GetPropValue("LANGUAGE")) == "chs") return;
    if (!texts) {
        texts = lumo::Dictionary::create();
        texts->setItem("NeedMLColumnHeaders", true);
    }
    automation::ObjectPtr loader = automation::CreateObject("ZarFrmRes.FrmResLoader");
    loader->call("LoadFrmResStrings", automation::Variant(form.self<ui::Form>()), automation::Variant(texts));
}

namespace {

// The member reports offer every column in every edition.
constexpr int16_t kEveryEdition = 7;

// Adapts a column row to AddHeaderColumn, with width 0 and no time of day for every member column.
void declareMemberColumn(const RptColumn& column) {
    AddHeaderColumn(GetLangText(column.caption), column.headSecond, column.type, column.field, column.visible,
                    kEveryEdition, 0, false);
}

}  // namespace

// Built on the first call, because the report definitions in other source files call this while
// their own constants are being initialized, in an order the language does not fix between files.
const QelRetailRpt::ReportModule& memberModule() {
    static const QelRetailRpt::ReportModule module{SetHeaderVector, declareMemberColumn, BuildFilterTitle,
                                                   GetLangText,     GetPropsString,      "QelVipRpt.IQueryReport"};
    return module;
}

}  // namespace QelVipRpt
