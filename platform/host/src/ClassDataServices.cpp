/*
 * Lets automation clients run SQL through four small classes registered under program IDs. The
 * reading classes go through one helper that opens an account set and hands back the recordset of
 * the last result; the saving class runs its statement and returns True. Three classes take the
 * connection properties from the caller, while AppConnection takes those of the current login.
 */
#include "host/ClassDataServices.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"

namespace host {
namespace {

// Opens the account set anew for each call and wraps the last result's recordset in a Variant, so
// a batch of several statements yields its final result.
automation::Variant query(const std::string& propsString, const std::string& sql) {
    auto db = AccountSet::open(propsString);
    return automation::Variant(lastResultRecordset(db, sql));
}

}  // namespace

automation::Variant ClassInfoService::getData(const std::string& propsString, const std::string& sql) {
    return query(propsString, sql);
}

const automation::ClassInfo& ClassInfoService::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ClassInfoService>(
        "ClassInfo", [](auto& c) { c.method("GetData", &ClassInfoService::getData); });
    return info;
}

bool ClassUpdateService::saveItem(const std::string& propsString, const std::string& sql) {
    auto db = AccountSet::open(propsString);
    // The statement's result is dropped. There is no False path, so a failure can reach the caller
    // only as an exception.
    runSql(*db, sql);
    return true;
}

const automation::ClassInfo& ClassUpdateService::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ClassUpdateService>(
        "ClassUpdate", [](auto& c) { c.method("SaveItem", &ClassUpdateService::saveItem); });
    return info;
}

automation::Variant MAppConnection::execute(const std::string& propsString, const std::string& sql) {
    return query(propsString, sql);
}

const automation::ClassInfo& MAppConnection::classInfo() const {
    // Reports the same class name as AppConnection below; the two differ in their program IDs and
    // in whether Execute takes a properties string first.
    static const automation::ClassInfo info = automation::ClassInfo::build<MAppConnection>(
        "AppConnection", [](auto& c) { c.method("Execute", &MAppConnection::execute); });
    return info;
}

automation::Variant AppConnection::execute(const std::string& sql) {
    return query(AccountSet::currentLoginProperties(), sql);
}

const automation::ClassInfo& AppConnection::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<AppConnection>(
        "AppConnection", [](auto& c) { c.method("Execute", &AppConnection::execute); });
    return info;
}

void registerClassDataServices() {
    auto& registry = automation::Registry::instance();
    registry.addClass<ClassInfoService>("QelMClass.ClassInfo");
    registry.addClass<ClassUpdateService>("QelMClass.ClassUpdate");
    // This class is registered with a second program ID besides its first.
    registry.addClass<MAppConnection>("QelMAppConnection.AppConnection", {"ZarMAppConnection.AppConnection"});
    registry.addClass<AppConnection>("QelConnection.AppConnection");
}

}  // namespace host
