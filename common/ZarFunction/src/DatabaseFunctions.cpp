// The members that read the account set. Every value from the caller is a
// bound parameter, never part of the SQL text; every failure answers the
// member's marker and leaves its cause in the error object, where the caller
// reads it to tell why (a read-only or damaged shop) instead of the marker alone.
#include "ZarFunction/J8Funs.h"

#include "ado/Command.h"
#include "ado/Constants.h"
#include "ado/Parameter.h"
#include "ado/Parameters.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace ZarFunction {

using automation::Variant;

namespace {

template <class F, class R>
R orMarker(F&& f, R marker) {
    automation::Err().clear();
    try {
        return f();
    } catch (...) {
        automation::DropError(automation::Dropped::FailureValue);
        return marker;
    }
}

// A connection of the member's own, made from the caller's connection string.
std::shared_ptr<ado::Connection> ownConnection(const std::shared_ptr<ado::Connection>& like) {
    if (!like) automation::raise(automation::err::ObjectNotSet, "ZarFunction.J8Funs");
    auto connection = std::make_shared<ado::Connection>();
    connection->open(like->connectionString());
    return connection;
}

std::shared_ptr<ado::Command> procedure(const std::string& name, const std::shared_ptr<ado::Connection>& like) {
    auto command = std::make_shared<ado::Command>();
    command->setActiveConnection(Variant(ownConnection(like)));
    command->setCommandType(ado::adCmdStoredProc);
    command->setCommandText(name);
    return command;
}

// The switch of a key: FOperate of its first row, FID into `fid` when asked.
int32_t switchOf(const std::string& key, const std::shared_ptr<ado::Connection>& like, std::string* fid) {
    if (J8Funs::isNull(Variant(key)) || vb::Trim(key).empty()) return -1;
    return orMarker(
        [&] {
            auto connection = ownConnection(like);
            auto rows = host::lastResultRecordset(connection, "SELECT FOperate,FID FROM ICSwitch WHERE FShortCut=?",
                                                  {vb::Trim(key)});
            if (rows->eof()) return -1;
            int32_t value = rows->value(size_t{0}).toLong();
            if (fid) *fid = rows->value(size_t{1}).toString();
            connection->close();
            return value;
        },
        -1);
}

// A text that reads as a number, as the number to bind; none otherwise.
std::optional<sqldb::Value> numberOf(const std::string& text) {
    if (!vb::IsNumeric(Variant(text))) return std::nullopt;
    double value = Variant(text).toDouble();
    if (value == static_cast<double>(static_cast<long long>(value))) return sqldb::Value(static_cast<long long>(value));
    return sqldb::Value(value);
}

// The first column of the first row through CNulls (default 0); 0 when the
// step fails.
double firstNumber(const std::shared_ptr<ado::Connection>& connection, const std::string& sql,
                   const std::vector<sqldb::Value>& params) {
    return orMarker(
        [&] {
            auto rows = host::lastResultRecordset(connection, sql, params);
            if (rows->eof()) return 0.0;
            Variant value = rows->value(size_t{0});
            return J8Funs::isNull(value) ? 0.0 : value.toDouble();
        },
        0.0);
}

}  // namespace

int32_t J8Funs::getFOperate(const std::string& key, const std::shared_ptr<ado::Connection>& connection) {
    return switchOf(key, connection, nullptr);
}

int32_t J8Funs::getFOperateNew(const std::string& key, const std::shared_ptr<ado::Connection>& connection,
                               std::string& fid) {
    return switchOf(key, connection, &fid);
}

std::string J8Funs::getICBillNo(int32_t billType, const std::shared_ptr<ado::Connection>& connection) {
    return orMarker(
        [&] {
            auto command = procedure("GetICBillNo", connection);
            auto params = command->parameters();
            params->add(command->createParameter("@BillType", ado::adInteger, ado::adParamInput, 50, billType));
            params->add(command->createParameter("@BilliD", ado::adVarChar, ado::adParamOutput, 30));
            command->execute();
            return params->item(1)->value().textOrEmpty();
        },
        std::string());
}

int32_t J8Funs::getICMaxNum(const std::string& tableName, const std::shared_ptr<ado::Connection>& connection) {
    return orMarker(
        [&] {
            auto command = procedure("GetICMaxNum", connection);
            auto params = command->parameters();
            params->add(command->createParameter("@TableName", ado::adVarChar, ado::adParamInput, 50, tableName));
            params->add(command->createParameter("@FInterID", ado::adInteger, ado::adParamOutput));
            command->execute();
            return params->item(1)->value().toLong();
        },
        -1);
}

int16_t J8Funs::periodFromDate(automation::Date date, const std::shared_ptr<ado::Connection>& connection) {
    return orMarker(
        [&] {
            auto command = procedure("sp_PeriodFromDate", connection);
            auto params = command->parameters();
            params->add(command->createParameter("@Date", ado::adDBTimeStamp, ado::adParamInput, 0, Variant(date)));
            params->add(command->createParameter("@Period", ado::adInteger, ado::adParamOutput));
            command->execute();
            return params->item(1)->value().toInteger();
        },
        static_cast<int16_t>(-1));
}

double J8Funs::getStockNumberByID(const std::string& brNo, const std::string& stockId, const std::string& itemId,
                                  const std::string& unitId, const std::shared_ptr<ado::Connection>& connection) {
    if (!connection) return 0;
    double coefficient = 0;
    if (auto unit = numberOf(unitId))
        coefficient = firstNumber(connection, "select FCoefficient from vwICUnitCoe Where FItemID=?", {*unit});
    double quantity = 0;
    auto stock = numberOf(stockId);
    auto item = numberOf(itemId);
    if (stock && item)
        quantity = firstNumber(connection, "select FQty from ICInventory Where FBrNo=? AND FStockID=? AND FItemID=?",
                               {brNo, *stock, *item});
    return coefficient * quantity;
}

}  // namespace ZarFunction
