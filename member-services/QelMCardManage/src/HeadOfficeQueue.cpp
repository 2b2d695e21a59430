#include "QelMCardManage/HeadOfficeQueue.h"

#include <array>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "automation/Convert.h"
#include "host/AccountSet.h"
#include "host/DataSourceGlobal.h"
#include "host/Language.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

// What the head-office log row says the branch did, by operation code.
constexpr std::array<const char*, 7> kLoggedOperations = {
    "进行积分管理---积分冲减",
    "进行积分管理---礼品兑换",
    "进行储值管理---会员卡充值",
    "进行储值管理---积分转储值",
    "进行卡状态管理---修改密码",
    "发卡---修改密码",
    "换卡",
};

// Now, to the minute (the log keeps no seconds).
automation::Date logTime() {
    auto parts = automation::splitDate(vb::Now());
    return automation::makeDate(parts.year, parts.month, parts.day, parts.hour, parts.minute);
}

int64_t countOf(ado::Connection& connection, const std::string& sql, const std::vector<sqldb::Value>& params) {
    auto value = host::firstValue(connection, sql, params);
    return value && !value->isNull() ? value->toInteger() : 0;
}

}  // namespace

std::string HeadOfficeQueue::logStatement(int16_t operation) {
    if (operation < 0 || operation >= static_cast<int16_t>(kLoggedOperations.size())) return {};
    auto parse = host::DataSourceGlobal::instance()->dataSource()->parseObject();
    if (!parse) automation::raise(automation::err::ObjectNotSet, "QelDataSource.GetParseObject");
    std::string description = "分店[" + GetBranchNum() + "]" + kLoggedOperations[static_cast<size_t>(operation)];
    return "INSERT INTO t_Log (FDate,FUserID,FFunctionID,FStatement,FDescription,FMachineName,FIPAddress) VALUES (" +
           SqlString(automation::formatGeneralDate(logTime())) + "," + std::to_string(parse->userID()) +
           ",'MCM0001',5," + SqlString(description) + "," + SqlString(vb::Trim(GetLocalHostName())) + "," +
           SqlString(vb::Trim(GetLocalIP())) + ")";
}

void HeadOfficeQueue::add(ado::Connection& connection, const std::string& statements, int16_t operation,
                          std::string operationId) {
    if (!SharesCardsWithHeadOffice()) return;
    if (operationId.empty()) operationId = OperationId::make();
    // The log row is made now: its date, user and computer are the change's.
    std::string text = statements;
    const std::string log = logStatement(operation);
    if (!log.empty()) text += "\r\n" + log;
    host::runSql(connection,
                 "insert into T_Pos_HeadOfficeQueue (FOperationID, FOperation, FStatement, FCreateDate) values (?, ?, "
                 "?, getdate())",
                 {sqldb::Value(operationId), sqldb::Value(static_cast<int64_t>(operation)), sqldb::Value(text)});
}

std::string HeadOfficeQueue::waitingText(int32_t waiting) {
    return host::translate("待发送到总部的操作：{} 笔", {std::to_string(waiting)});
}

int32_t HeadOfficeQueue::waiting() {
    if (!SharesCardsWithHeadOffice()) return 0;
    return waiting(*host::AccountSet::open(GetPropsString()));
}

int32_t HeadOfficeQueue::waiting(ado::Connection& accountSet) {
    return static_cast<int32_t>(countOf(accountSet, "select count(*) from T_Pos_HeadOfficeQueue", {}));
}

std::string HeadOfficeQueue::nothingWaits(const std::string& card) {
    return "not exists (select 1 from T_Pos_HeadOfficeQueue q where exists (select 1 from T_Pos_AddMoneyList j where "
           "j.FOperationID = q.FOperationID and j.FCardId = " +
           card +
           ") or exists (select 1 from T_Pos_VipGiftList g where g.FOperationID = q.FOperationID and g.FCardId = " +
           card + "))";
}

bool HeadOfficeQueue::cardWaits(const std::string& cardId) {
    if (!SharesCardsWithHeadOffice()) return false;
    auto local = host::AccountSet::open(GetPropsString());
    return countOf(*local, "select case when " + nothingWaits("?") + " then 0 else 1 end",
                   {sqldb::Value(cardId), sqldb::Value(cardId)}) > 0;
}

}  // namespace QelMCardManage
