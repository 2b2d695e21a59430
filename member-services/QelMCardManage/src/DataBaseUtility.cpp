#include "QelMCardManage/DataBaseUtility.h"

#include <typeinfo>

#include "system/DesktopWindow.h"

#include "QelMCardManage/PublicFunctions.h"
#include "ado/FieldInfo.h"
#include "ado/RecordRows.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/LoginProperties.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace QelMCardManage {

namespace {

constexpr const char* kSecurityService = "QelBasqBase.SecurityInfo";
constexpr const char* kLogService = "QelBasqBase.LogServer";
constexpr const char* kSharedProperties = "QelPropsMgr.ShareProps";
// The trapped error (the thread's Err) in the host's error box: a middle
// tier has no window of its own. Where the box cannot be shown the caller's
// failure value stands, with the trapped error still in Err for whoever
// reads it.
void showTrappedError() {
    const automation::ErrorState trapped = automation::Err().save();
    try {
        host::NoticeGlobal::instance()->showError(automation::Variant::missing(), automation::Variant::missing());
    } catch (const automation::AutomationError&) {
        automation::DropError(automation::Dropped::FailureValue);
        automation::Err().restore(trapped);
    }
}

}  // namespace

bool CheckAccess(host::IDataSource& dataSource, int32_t objectType, int32_t objectID, int32_t desiredAccess,
                 const std::string& source) {
    try {
        auto security = host::ProxyGlobal::instance()->createInstance(kSecurityService);
        auto parse = dataSource.parseObject();
        if (!parse) automation::raise(automation::err::ObjectNotSet, "QelDataSource.GetParseObject");
        automation::Variant type(objectType), id(objectID), access(desiredAccess), from(source);
        return security
            ->call("AccessCheck", parse->propsString(), automation::byRef(type), automation::byRef(id),
                   automation::byRef(access), true, automation::byRef(from))
            .toBool();
    } catch (...) {
        automation::TrapError();
        showTrappedError();
        return false;
    }
}

std::string GetPropsString() { return GetSharePropsValue("PropsString").toString(); }

int32_t GetLoginUserID() {
    const auto login = host::LoginProperties::parse(GetPropsString());
    return login.find(host::LoginProperties::UserID) ? login.userId() : 0;
}

automation::Variant GetSharePropsValue(const std::string& name) {
    auto service = automation::CreateObject(kSharedProperties);
    // The host's own service is asked directly (a late-bound call costs more
    // than the look-up it makes, several times a save); a stand-in
    // registered in its place, or a class of its own derived from it, is
    // asked through its members as ever.
    automation::Variant answer = typeid(*service) == typeid(host::ShareProps)
                                     ? static_cast<const host::ShareProps&>(*service).getProperty(
                                           sys::currentProcessId(), name)
                                     : service->call("GetProperty", sys::currentProcessId(), name);
    if (answer.isObject()) return answer;
    return answer.value();
}

void WriteOperationLogOrRaise(host::IDataSource& dataSource, const std::string& functionID, int16_t logType,
                              const std::string& description, std::string machineName, std::string ipAddress) {
    auto logService = host::ProxyGlobal::instance()->createInstance(kLogService);
    if (!logService) automation::raise(automation::err::ObjectNotSet, kLogService);
    auto parse = dataSource.parseObject();
    if (!parse) automation::raise(automation::err::ObjectNotSet, "QelDataSource.GetParseObject");
    // Machine facts that cannot be read are left to the log service to find.
    if (machineName.empty() || ipAddress.empty()) {
        try {
            machineName = parse->getProperty("MachineName");
        } catch (...) {
            automation::DropError(automation::Dropped::Probe);
        }
        try {
            ipAddress = parse->getProperty("IP");
        } catch (...) {
            automation::DropError(automation::Dropped::Probe);
        }
    }
    if (!logService
             ->call("WriteLog", parse->propsString(), functionID, logType, TrimToByteLen(description, 250), machineName,
                    ipAddress)
             .toBool())
        automation::raise(automation::err::InvalidCall, kLogService);
}

bool WriteOperationLog(host::IDataSource& dataSource, const std::string& functionID, int16_t logType,
                       const std::string& description, std::string machineName, std::string ipAddress) {
    // The log never stops the work it records.
    try {
        WriteOperationLogOrRaise(dataSource, functionID, logType, description, std::move(machineName),
                                 std::move(ipAddress));
        return true;
    } catch (...) {
        automation::DropError(automation::Dropped::Record);
        return false;
    }
}

std::shared_ptr<lumo::Dictionary> RecordsetToDictionary(ado::Recordset& recordset) {
    auto record = lumo::Dictionary::create();
    const size_t count = recordset.fieldCount();
    record->reserve(count);
    for (size_t i = 0; i < count; ++i) record->setItem(recordset.fieldInfo(i).name, recordset.value(i));
    return record;
}

namespace {
// The values of the rows of a collection, read from the records taken from
// the recordset when a row is asked for one. A name the result repeats is one
// key holding the later field's value, as RecordsetToDictionary has it.
class CollectionRowSource : public lumo::RowSource {
public:
    CollectionRowSource(std::shared_ptr<const ado::RecordRows> records, std::vector<size_t> fieldOfKey)
        : records_(std::move(records)), fieldOfKey_(std::move(fieldOfKey)) {}
    automation::Variant value(size_t row, size_t position) const override {
        return records_->value(row, fieldOfKey_[position]);
    }

private:
    std::shared_ptr<const ado::RecordRows> records_;
    std::vector<size_t> fieldOfKey_;
};
}  // namespace

std::shared_ptr<lumo::Vector> RecordsetToCollection(ado::Recordset& recordset) {
    // The rows share one set of keys, made once, and read their values from
    // the result when asked: a list of sixty-odd columns would otherwise
    // copy and index every name and build every value for each row first.
    auto records = recordset.takeRecords();
    auto keys = std::make_shared<lumo::DictionaryKeys>();
    std::vector<size_t> fieldOfKey;
    for (size_t i = 0; i < records->fieldCount(); ++i) {
        size_t pos = keys->add(records->fieldInfo(i).name);
        if (pos == fieldOfKey.size()) fieldOfKey.push_back(i);
        else fieldOfKey[pos] = i;
    }
    const size_t count = records->recordCount();
    auto source = std::make_shared<CollectionRowSource>(std::move(records), std::move(fieldOfKey));
    auto rows = lumo::Vector::create();
    rows->reserve(count);
    for (size_t r = 0; r < count; ++r)
        rows->add(automation::Variant(std::make_shared<lumo::Dictionary>(keys, source, r)));
    return rows;
}

}  // namespace QelMCardManage
