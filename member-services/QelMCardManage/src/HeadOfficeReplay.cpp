#include "QelMCardManage/HeadOfficeReplay.h"

#include <array>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/FieldInfo.h"
#include "ado/Recordset.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "host/DataSourceGlobal.h"
#include "host/NoticeGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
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

constexpr const char* kReplayFailed = "本店数据已保存，但未能同步到总部数据库，总部未记录本次操作，请与总部核对！";
constexpr const char* kHeadOfficeUnreachable = "无法连接总部数据库。";

// Now, to the minute (the log keeps no seconds).
automation::Date logTime() {
    auto parts = automation::splitDate(vb::Now());
    return automation::makeDate(parts.year, parts.month, parts.day, parts.hour, parts.minute);
}

std::string logStatement(int16_t operation) {
    if (operation < 0 || operation >= static_cast<int16_t>(kLoggedOperations.size())) return {};
    auto parse = host::DataSourceGlobal::instance()->dataSource()->parseObject();
    if (!parse) automation::raise(automation::err::ObjectNotSet, "QelDataSource.GetParseObject");
    std::string description = "分店[" + GetBranchNum() + "]" + kLoggedOperations[static_cast<size_t>(operation)];
    return "INSERT INTO t_Log (FDate,FUserID,FFunctionID,FStatement,FDescription,FMachineName,FIPAddress) VALUES (" +
           SqlString(automation::formatGeneralDate(logTime())) + "," + std::to_string(parse->userID()) +
           ",'MCM0001',5," + SqlString(description) + "," + SqlString(vb::Trim(GetLocalHostName())) + "," +
           SqlString(vb::Trim(GetLocalIP())) + ")";
}

std::string trimmedText(const automation::Variant& value) { return vb::Trim(value.toString()); }

}  // namespace

bool WriteBranchLog(const std::string& batch, int16_t operation) {
    if (!IsBranch() || !IsCardShareType()) return true;
    std::string failure;
    try {
        // The local write has been made: a log row that cannot even be
        // written down is a failed replay like any other, told and answered.
        const std::string text = batch + "\r\n" + logStatement(operation);
        if (ExecuteOnHeadOffice(text, &failure)) return true;
    } catch (...) {
        failure = automation::TrapError().description;
    }
    host::NoticeGlobal::instance()->showInformation(std::string(kReplayFailed) + "\r\n" + failure);
    return false;
}

bool ExecuteOnHeadOffice(const std::string& sql, std::string* failure) {
    try {
        auto connection = OpenHeadOfficeConnection();
        if (!connection || connection->state() < 1) {
            if (failure) *failure = kHeadOfficeUnreachable;
            return false;
        }
        // One batch: on head office it lands whole or not at all.
        connection->execute(sql);
        connection->close();
        return true;
    } catch (...) {
        auto error = automation::TrapError();
        if (failure) *failure = error.description;
        return false;
    }
}

automation::Variant GetHeadOfficeFieldValue(const std::string& sql, const std::string& field) {
    automation::Variant answer = std::string();
    try {
        auto connection = OpenHeadOfficeConnection();
        if (!connection || connection->state() < 1) return answer;
        auto recordset = connection->execute(sql);
        if (recordset && recordset->state() != 0) {
            if (!recordset->eof()) answer = recordset->value(field);
            recordset->close();
        }
        connection->close();
    } catch (...) {
        automation::TrapError();
    }
    return answer;
}

std::shared_ptr<lumo::Vector> QueryHeadOffice(const std::string& sql) {
    auto rows = lumo::Vector::create();
    try {
        auto connection = OpenHeadOfficeConnection();
        if (!connection || connection->state() < 1) return rows;
        connection->setCursorLocation(ado::adUseClient);
        auto recordset = connection->execute(sql);
        if (recordset) {
            auto converted = RecordsetToTrimmedVector(*recordset);
            if (recordset->state() != 0) recordset->close();
            rows = converted;
        }
        connection->close();
    } catch (...) {
        automation::TrapError();
    }
    return rows;
}

std::shared_ptr<lumo::Vector> RecordsetToTrimmedVector(ado::Recordset& recordset) {
    auto rows = lumo::Vector::create();
    if (recordset.state() == 0) return rows;
    const int32_t count = recordset.recordCount();
    const size_t fields = recordset.fieldCount();
    for (int32_t row = 0; row < count && !recordset.eof(); ++row) {
        auto record = lumo::Dictionary::create();
        for (size_t i = 0; i < fields; ++i) {
            automation::Variant value = recordset.value(i);
            record->setItem(recordset.fieldInfo(i).name,
                            value.isNull() ? automation::Variant::null() : automation::Variant(trimmedText(value)));
        }
        rows->add(automation::Variant(record));
        recordset.moveNext();
    }
    return rows;
}

}  // namespace QelMCardManage
