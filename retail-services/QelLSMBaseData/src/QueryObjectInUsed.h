#pragma once
// Whether business data of the account set still refer to a base-data
// record: the account set's procedure "sp_ObjectInUsed" answers (its return
// value, nonzero when the record is in use).
//
// It fails closed: when the account set has no such procedure it raises
// 0x80044041 "sp_ObjectInUsed Not Found", and any error of the call (a
// refused call, a broken connection, an object type the procedure does not
// know) reaches the caller as it is. An error never reads as "not in use".
#include <cstdint>

#include "automation/Variant.h"
#include "host/IDataSource.h"

namespace QelLSMBaseData {

bool QueryObjectInUsed(host::IDataSource& dataSource, int32_t objectType, const automation::Variant& itemID);

}  // namespace QelLSMBaseData
