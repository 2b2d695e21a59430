#include "QelMCardManage/ConfigMaintain.h"

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "automation/ErrorTrap.h"
#include "host/SettingsAsRead.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"

namespace QelMCardManage {

ConfigMaintain::ConfigMaintain() : MemberServiceFrame(Keeps::PropsString) {}

const automation::ClassInfo& ConfigMaintain::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<ConfigMaintain>("ConfigMaintain", [](auto& c) {
            c.method("SaveConfigInfo", &ConfigMaintain::saveConfigInfo);
            c.method("GetConfigInfo", &ConfigMaintain::getConfigInfoLate);
        });
    return info;
}

bool ConfigMaintain::saveConfigInfo(automation::Variant& properties, const automation::Variant& asRead) {
    automation::CallScope scope(*this, "SaveConfigInfo");
    // A failure goes to the desk with its cause: a read-only shop, a full
    // disk or a value its column cannot hold is told as such, never as a
    // quiet False.
    resetDataSource(propsString());
    dataSource().setAbort();
    auto connection = dataSource().connection();
    host::WriteTransaction save(connection);
    // The settings the batch changes, as the desk read them: none may have
    // been changed by another clerk since.
    host::refuseChangedSettings(*connection, "VIP", asRead, "QelMCardManage.ConfigMaintain.SaveConfigInfo");
    // The desk's own batch: running it is the job.
    connection->execute(properties.toString());
    WriteOperationLog(dataSource(), "MCM0003", 5, "修改会员设置", GetLocalHostName(), GetLocalIP());
    save.commit();
    dataSource().setComplete();
    return true;
}

std::shared_ptr<lumo::Dictionary> ConfigMaintain::getConfigInfo(const std::string& category) {
    automation::CallScope scope(*this, "GetConfigInfo");
    try {
        resetDataSource(propsString());
        auto recordset = dataSource().readConnection()->execute("Select * From t_systemprofile where FCategory =" +
                                                                SqlString(category));
        if (!recordset) return nullptr;
        auto settings = lumo::Dictionary::create();
        if (recordset->state() == 0) return settings;
        while (!recordset->eof()) {
            settings->setItem(recordset->value("FKey").toString(), recordset->value("FValue"));
            recordset->moveNext();
        }
        return settings;
    } catch (...) {
        // The window that asked tells why, from Err.
        automation::DropError(automation::Dropped::FailureValue);
        return nullptr;
    }
}

automation::Variant ConfigMaintain::getConfigInfoLate(const std::string& category) {
    return automation::Variant(getConfigInfo(category));
}

}  // namespace QelMCardManage
