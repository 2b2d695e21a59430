/*
 * Turns a report number and a filter dictionary into one stored-procedure call and hands back its
 * rows. The late-bound entry narrows the caller's Variant to a dictionary, which is flattened to
 * one text; the number picks the procedure, and the login string or head office supplies the
 * connection. RptID must be set before the call, since it decides both procedure and connection. A
 * failure inside the try block leaves through the catch, which gives it one number and source.
 */
#include "QelMVipRpt/GLData.h"

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Parameter.h"
#include "ado/Parameters.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "automation/ErrorTrap.h"
#include "lumo/Dictionary.h"
#include "vb/Gbk.h"

namespace QelMVipRpt {

namespace {
constexpr int32_t kFailed = -7000;
constexpr const char* kSource = "ZarMVipRpt.ReportData.GetRptData";
// What the clerk reads when the shared balances cannot be reached.
constexpr const char* kHeadOfficeOffline = "储值积分变动表需与总部联网，请联网后再查询！";
// The report procedures take their filter as one text of this many bytes.
constexpr int32_t kLongestFilter = 2000;
}  // namespace

GLData::GLData() : MemberServiceFrame(Keeps::ParseObject) {}

const automation::ClassInfo& GLData::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<GLData>("GLData", [](auto& c) {
        c.method("GetRptData", &GLData::getRptDataLate);
        c.property("RptID", &GLData::rptID, &GLData::setRptID);
        c.property("TransMode", &GLData::transMode);
    });
    return info;
}

// Positions count from 1. Year 2024, an empty Month and GroupBy 1 become "$Year$2024|$GroupBy$1|";
// null counts as empty.
std::string GLData::paraString(const lumo::Dictionary& filter) {
    std::string text;
    for (int32_t i = 1; i <= filter.count(); ++i) {
        const automation::Variant& value = filter.valueAt(i);
        const std::string shown = value.textOrEmpty();
        if (!shown.empty()) text += "$" + filter.key(i) + "$" + shown + "|";
    }
    return text;
}

std::string GLData::procedureName(int32_t reportID) {
    if (reportID >= 10901 && reportID <= 10906) return "pr_GetReportData" + std::to_string(reportID);
    return {};
}

std::shared_ptr<ado::Recordset> GLData::getRptData(const std::string& loginProperties,
                                                   const std::shared_ptr<lumo::Dictionary>& filter) {
    automation::CallScope scope(*this, "GetRptData");
    // Declared outside the try so that the catch can still close it.
    std::shared_ptr<ado::Connection> headOffice;
    try {
        const std::string parameters = filter ? paraString(*filter) : std::string();
        // Counted in GBK bytes, so a Chinese character takes two; exactly 2000 still passes. The
        // check comes before any connection is opened.
        if (vb::gbk::byteLength(parameters) > kLongestFilter)
            automation::raise(
                kFailed, kSource,
                "查询条件太长（最多" + std::to_string(kLongestFilter) + "个字节），请减少查询条件后再查询！");
        const std::string procedure = procedureName(rptID_);
        auto command = std::make_shared<ado::Command>();
        resetDataSource(loginProperties);
        std::shared_ptr<ado::Connection> connection;
        if (rptID_ == 10901 && QelMCardManage::SharesCardsWithHeadOffice()) {
            // The shared balances are head office's.
            headOffice = QelMCardManage::OpenHeadOfficeConnection();
            if (!headOffice) automation::raise(kFailed, kSource, kHeadOfficeOffline);
            headOffice->setCursorLocation(ado::adUseClient);
            connection = headOffice;
        } else {
            connection = dataSource().readConnection();
        }
        command->setActiveConnection(automation::Variant(connection));
        command->setCommandText(procedure);
        // Zero makes ADO wait for a long report without a time limit.
        command->setCommandTimeout(0);
        command->setCommandType(ado::adCmdStoredProc);
        // Added first because the message is read back below as item 0.
        command->parameters()->add(
            command->createParameter("ReturnMsg", ado::adVarChar, ado::adParamOutput, 500, std::string()));
        command->parameters()->add(
            command->createParameter("ParaString", ado::adVarChar, ado::adParamInput, 2000, parameters));
        auto rows = command->execute();
        const automation::Variant message = command->parameters()->item(0)->value();
        if (!message.isEmptyOrNull() && !message.toString().empty())
            automation::raise(kFailed, kSource, message.toString());
        // Detach before the close: closing an ADO connection also closes the recordsets still
        // attached to it.
        if (rows) rows->setActiveConnection(automation::Variant(nullptr));
        if (headOffice) headOffice->close();
        return rows;
    } catch (...) {
        // The raises above land here too; only the description is carried over.
        auto error = automation::TrapError();
        // State 0 is closed. Closing a closed ADO connection raises an error of its own, which
        // would replace the first one.
        if (headOffice && headOffice->state() != 0) headOffice->close();
        automation::raise(kFailed, kSource, error.description);
    }
}

automation::Variant GLData::getRptDataLate(const std::string& loginProperties, automation::Variant& filter) {
    // Anything but a Lumo dictionary becomes a null pointer, which getRptData takes as an empty
    // filter.
    auto dictionary = filter.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(filter.toObject()) : nullptr;
    return automation::Variant(getRptData(loginProperties, dictionary));
}

}  // namespace QelMVipRpt
