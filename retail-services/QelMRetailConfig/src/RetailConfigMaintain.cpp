/*
 * Reads and saves the point-of-sale settings through the data source inherited from the frame.
 * Each public member opens a call scope, votes on the outcome and resets the data source with the
 * kept login string before it touches the connection. The readers vote complete at once, while the
 * save votes abort and changes that only after its commit.
 */
#include "QelMRetailConfig/RetailConfigMaintain.h"

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "host/SettingsAsRead.h"
#include "host/WriteTransaction.h"
#include "lumo/Vector.h"

namespace QelMRetailConfig {

// Has the frame keep the login string, which each member passes to resetDataSource.
RetailConfigMaintain::RetailConfigMaintain() : MemberServiceFrame(Keeps::PropsString) {}

const automation::ClassInfo& RetailConfigMaintain::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<RetailConfigMaintain>("RetailConfigMaintain", [](auto& c) {
            c.method("SaveConfigInfo", &RetailConfigMaintain::saveConfigInfo);
            // Bound to the wrapper, which returns the vector inside a Variant.
            c.method("GetConfigInfo", &RetailConfigMaintain::getConfigInfoLate);
            c.method("GetItemInfo", &RetailConfigMaintain::getItemInfo);
            c.method("GetStockList", &RetailConfigMaintain::getStockList);
        });
    return info;
}

std::shared_ptr<ado::Recordset> RetailConfigMaintain::openRecordset(const std::string& sql) {
    return dataSource().connection()->execute(sql);
}

bool RetailConfigMaintain::saveConfigInfo(automation::Variant& properties, const automation::Variant& asRead) {
    automation::CallScope scope(*this, "SaveConfigInfo");
    // Set before anything can fail: an exception on the way leaves the vote at abort, since
    // setComplete is reached only after the commit.
    dataSource().setAbort();
    resetDataSource(propsString());
    const std::string batch = properties.toString();
    auto connection = dataSource().connection();
    // Opened before the comparison, so that the check and the batch run in one transaction. If
    // either throws, commit is not reached.
    host::WriteTransaction save(connection);
    // The values the window read of the settings it changes: none may have
    // been changed by another clerk since.
    host::refuseChangedSettings(*connection, "POS", asRead, "QelMRetailConfig.RetailConfigMaintain.SaveConfigInfo");
    // The caller's own batch: running it is the job.
    connection->execute(batch);
    save.commit();
    dataSource().setComplete();
    return true;
}

std::shared_ptr<lumo::Vector> RetailConfigMaintain::getConfigInfo() {
    automation::CallScope scope(*this, "GetConfigInfo");
    dataSource().setComplete();
    resetDataSource(propsString());
    auto rs = openRecordset("Select * From t_SystemProfile where FCategory= 'POS'");
    if (!rs) return nullptr;
    // State 0 is a closed recordset, which gives an empty list, whereas a missing recordset gives
    // a null pointer.
    if (rs->state() == 0) return lumo::Vector::create();
    return QelMCardManage::RecordsetToCollection(*rs);
}

std::string RetailConfigMaintain::getItemInfo(const std::string& category, const std::string& key) {
    automation::CallScope scope(*this, "GetItemInfo");
    dataSource().setComplete();
    resetDataSource(propsString());
    // Both values are quoted as SQL text, so a key such as it's is compared as a literal and
    // cannot end the string early.
    auto rs =
        openRecordset("Select FValue From t_SystemProfile where FCategory=" + QelMCardManage::SqlString(category) +
                      " and FKey=" + QelMCardManage::SqlString(key));
    // BOF and EOF together mean the recordset has no row, and reading FValue would then fail.
    if (!rs || rs->state() == 0 || (rs->bof() && rs->eof())) return {};
    const automation::Variant value = rs->value("FValue");
    return value.textOrEmpty();
}

std::shared_ptr<ado::Recordset> RetailConfigMaintain::getStockList(const std::string&) {
    automation::CallScope scope(*this, "GetStockList");
    dataSource().setComplete();
    resetDataSource(propsString());
    return openRecordset("select FitemID,FNumber,FName from t_stock where Fdeleted=0 order by FNumber");
}

automation::Variant RetailConfigMaintain::getConfigInfoLate() { return automation::Variant(getConfigInfo()); }

}  // namespace QelMRetailConfig
