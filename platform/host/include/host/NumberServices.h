#pragma once
// The host's number services. Both are safe when several processes take
// numbers at once: each number is read and stored in one write transaction
// of the account set.
//
// "QelBasqBase.TakeNumber":
//   GetNextNumber(PropsString, TableName, Seed, Increment) -> Long
//       a key number free for a new row of the table: the last number
//       handed out for it (ICMaxNum) or its highest key, whichever is
//       greater, plus Increment (1 when not positive); Seed when that is
//       below Seed. Error 5 for a table the account set does not have.
// "QelBillDataAccess.SaveData":
//   GetBillNo(PropsString, TransType, [Advance], [Options]) -> text
//       the next bill number of the transaction type's rule (t_BillNoRule,
//       source 0): prefix and count padded with zeros. Advance True (the
//       default) reserves it; False only tells it. Error 5 when the type
//       has no rule.
#include <cstdint>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"

namespace ado {
class Connection;
}

namespace host {

int32_t takeNextNumber(ado::Connection& accountSet, const std::string& tableName, int32_t seed, int32_t increment);
std::string nextBillNumber(ado::Connection& accountSet, int32_t transType, bool advance);

class TakeNumber : public automation::Object {
public:
    int32_t getNextNumber(const std::string& propsString, const std::string& tableName, std::optional<int32_t> seed,
                          std::optional<int32_t> increment);
    const automation::ClassInfo& classInfo() const override;
};

class BillNumberService : public automation::Object {
public:
    std::string getBillNo(const std::string& propsString, int32_t transType, std::optional<bool> advance,
                          const automation::Variant& options);
    const automation::ClassInfo& classInfo() const override;
};

void registerNumberServices();

}  // namespace host
