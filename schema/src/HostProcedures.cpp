/*
 * Implements stored procedures in C++ and registers them by name with their parameters. A handler
 * reads its inputs from the ProcedureCall through required() or requiredDate(), asks the counter,
 * period or usage functions on the call's own connection, and puts the result into an output
 * argument or the return value. Null input and unknown periods end in a DbError rather than an
 * empty result. The parameter names used in a handler must match those registered for it.
 */
#include "schema/HostProcedures.h"

#include <mutex>

#include "schema/Counters.h"
#include "schema/MemberReportProcedures.h"
#include "schema/ObjectUsage.h"
#include "schema/Periods.h"
#include "sqldb/ColumnType.h"
#include "sqldb/DateTime.h"
#include "sqldb/DbError.h"
#include "sqldb/ProcedureRegistry.h"

namespace schema {
namespace {

using sqldb::ColumnType;
using sqldb::ParamDirection;
using sqldb::ProcedureCall;
using sqldb::TypeInfo;

sqldb::ProcedureParameter input(std::string name, TypeInfo type) {
    return {std::move(name), type, ParamDirection::Input, std::nullopt};
}

// Starts as null; the handler fills it in.
sqldb::ProcedureParameter output(std::string name, TypeInfo type) {
    return {std::move(name), type, ParamDirection::Output, sqldb::Value()};
}

// Rejects null, naming the procedure and the parameter in the message. Zero or an empty text
// passes.
const sqldb::Value& required(ProcedureCall& call, std::string_view name) {
    const auto& value = call.argument(name);
    if (value.isNull()) {
        throw sqldb::DbError(sqldb::ErrorCode::Raised,
                             call.definition.name + ": 参数 " + std::string(name) + " 不能为空");
    }
    return value;
}

// A null fails first in required() with Raised; a text that is no date fails here with Conversion,
// so the two can be told apart.
sqldb::DateTime requiredDate(ProcedureCall& call, std::string_view name) {
    auto date = sqldb::parseDateTime(required(call, name).toText());
    if (!date) {
        throw sqldb::DbError(sqldb::ErrorCode::Conversion,
                             call.definition.name + ": 参数 " + std::string(name) + " 不是日期");
    }
    return *date;
}

void getICBillNo(ProcedureCall& call) {
    auto billType = static_cast<int>(required(call, "@BillType").toInteger());
    call.argument("@BilliD") =
        sqldb::Value(nextBillNumber(call.connection, BillNumberSource::InventoryBillKind, billType));
}

// The table name selects the counter, such as ICStockBill for the demo's transfer bills.
void getICMaxNum(ProcedureCall& call) {
    call.argument("@FInterID") = sqldb::Value(nextInternalId(call.connection, required(call, "@TableName").toText()));
}

void periodFromDate(ProcedureCall& call) {
    auto date = requiredDate(call, "@Date");
    auto period = periodOfDate(call.connection, date);
    if (!period) {
        // The first ten characters keep the date and drop the time of day.
        throw sqldb::DbError(sqldb::ErrorCode::Raised,
                             "日期 " + sqldb::formatDateTime(date).substr(0, 10) + " 不在任何会计期间内");
    }
    // Gives the period's number alone, without its year.
    call.argument("@Period") = sqldb::Value(period->period);
}

void periodStartEnd(ProcedureCall& call) {
    auto year = static_cast<int>(required(call, "aYear").toInteger());
    auto number = static_cast<int>(required(call, "aPeriod").toInteger());
    auto period = findPeriod(call.connection, year, number);
    if (!period) {
        throw sqldb::DbError(sqldb::ErrorCode::Raised,
                             "会计期间 " + std::to_string(year) + "年第" + std::to_string(number) + "期 不存在");
    }
    // Both dates are passed back as text, though their parameters are registered as DateTime.
    call.argument("aPeriodStart") = sqldb::Value(sqldb::formatDateTime(period->start));
    call.argument("aPeriodEnd") = sqldb::Value(sqldb::formatDateTime(period->end));
}

// Answers through the return value, 1 or 0, and has no output parameter. The object's id is taken
// as text.
void objectInUse(ProcedureCall& call) {
    auto objectType = static_cast<int>(required(call, "@ObjectType").toInteger());
    auto objectId = required(call, "@ObjectID").toText();
    call.returnValue = isObjectInUse(call.connection, objectType, objectId) ? 1 : 0;
}

// Shared by the two registrations of objectInUse, so both names take the same arguments.
std::vector<sqldb::ProcedureParameter> objectInUseParameters() {
    return {input("@ObjectType", TypeInfo::of(ColumnType::Integer)), input("@ObjectID", TypeInfo::text(20))};
}

}  // namespace

void registerHostProcedures() {
    static std::once_flag once;
    // Lets repeated calls register these names once per process. If the block throws, the flag
    // stays unset and the next call tries again.
    std::call_once(once, [] {
        auto& registry = sqldb::ProcedureRegistry::instance();
        registry.registerProcedure(
            {"GetICBillNo",
             {input("@BillType", TypeInfo::of(ColumnType::Integer)), output("@BilliD", TypeInfo::text(30))},
             getICBillNo});
        registry.registerProcedure(
            {"GetICMaxNum",
             {input("@TableName", TypeInfo::text(50)), output("@FInterID", TypeInfo::of(ColumnType::Integer))},
             getICMaxNum});
        registry.registerProcedure(
            {"sp_PeriodFromDate",
             {input("@Date", TypeInfo::of(ColumnType::DateTime)), output("@Period", TypeInfo::of(ColumnType::Integer))},
             periodFromDate});
        registry.registerProcedure(
            {"GetPeriodStartEnd",
             {input("aYear", TypeInfo::of(ColumnType::Integer)), input("aPeriod", TypeInfo::of(ColumnType::Integer)),
              output("aPeriodStart", TypeInfo::of(ColumnType::DateTime)),
              output("aPeriodEnd", TypeInfo::of(ColumnType::DateTime))},
             periodStartEnd});
        registry.registerProcedure({"sp_ObjectInUsed", objectInUseParameters(), objectInUse});
        registry.registerProcedure({"sp_ObjectInUsed_Retail", objectInUseParameters(), objectInUse});
    });
    // Stands outside the call_once, so it runs on each call.
    registerMemberReportProcedures();
}

}  // namespace schema
