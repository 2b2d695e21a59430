#include "FailureText.h"

#include "HostText.h"
#include "ado/ErrorNumbers.h"
#include "automation/Error.h"
#include "sqldb/DbError.h"

namespace retailhost {
namespace {

// Why, by the database layer's error kinds (ADO numbers and the engine's codes).
struct Reason {
    int32_t adoNumber;
    sqldb::ErrorCode code;
    const char* text;
};

const Reason reasons[] = {
    {ado::err::Timeout, sqldb::ErrorCode::Busy, "数据库正被其他用户使用，请稍后重试。"},
    {ado::err::Timeout, sqldb::ErrorCode::Timeout, "数据库操作超时，请稍后重试。"},
    {ado::err::IntegrityViolation, sqldb::ErrorCode::Constraint, "数据与已有的记录冲突（重复或缺少必需的值）。"},
    {ado::err::NoSuchTable, sqldb::ErrorCode::NoSuchTable, "数据库中缺少所需的表，可能不是本系统的账套。"},
};

std::string reasonOf(const std::exception& error, std::string& detail) {
    if (auto* e = dynamic_cast<const automation::AutomationError*>(&error)) {
        detail = std::to_string(e->number()) + " " + e->description();
        for (const auto& r : reasons)
            if (r.adoNumber == e->number()) return tr(r.text);
        return e->source() == ado::kProviderSource ? tr("数据库出错。") : std::string();
    }
    if (auto* e = dynamic_cast<const sqldb::DbError*>(&error)) {
        detail = std::to_string(e->nativeError()) + " " + e->message();
        for (const auto& r : reasons)
            if (r.code == e->code()) return tr(r.text);
        return tr("数据库出错。");
    }
    detail = error.what();
    return {};
}

}  // namespace

std::string failureText(const std::string& what, const std::exception& error) {
    if (dynamic_cast<const HostFailure*>(&error)) return what.empty() ? error.what() : what + "\n  " + error.what();
    std::string detail;
    std::string reason = reasonOf(error, detail);
    std::string text = what;
    if (!reason.empty()) text += (text.empty() ? "" : "\n  ") + reason;
    text += (text.empty() ? "" : "\n  ") + tr("详细信息: {}", {detail});
    return text;
}

}  // namespace retailhost
