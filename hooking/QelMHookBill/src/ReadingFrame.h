#pragma once
// The frame of a reading member of HookBillGetData: mark the unit of work
// done (readers never mark it failed), attach the data source, work on its
// connection; any failure leaves as number -1 with the member's source.
#include <string>

#include "QelMHookBill/HookBillGetData.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Object.h"

namespace QelMHookBill {

template <class F>
auto HookBillGetData::reading(const char* member, const std::string& sDsn, F&& work) {
    return readingWithPrefix(member, std::string(), sDsn, std::forward<F>(work));
}

template <class F>
auto HookBillGetData::readingWithPrefix(const char* member, const std::string& prefixKey, const std::string& sDsn,
                                        F&& work) {
    automation::CallScope scope(*this, member);
    try {
        dataSource().setComplete();
        attachDataSource(sDsn);
        auto connection = dataSource().connection();
        return work(*connection);
    } catch (...) {
        auto error = automation::TrapError();
        std::string prefix = prefixKey.empty() ? std::string() : text(prefixKey);
        raiseMemberError(std::string("HookBillGetData::") + member, prefix + error.description);
    }
}

// A client-side result set, detached from its connection.
inline RecordsetPtr detach(RecordsetPtr recordset) {
    if (recordset && recordset->state() != 0) recordset->setActiveConnection(automation::Variant::nothing());
    return recordset;
}

}  // namespace QelMHookBill
