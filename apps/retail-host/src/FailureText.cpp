#include "FailureText.h"

#include <optional>

#include "HostText.h"
#include "ado/ErrorNumbers.h"
#include "automation/Error.h"
#include "sqldb/ConnectionFailure.h"
#include "sqldb/DbError.h"
#include "system/DamagedSettingsFile.h"
#include "ui/Printing.h"
#include "ui/VisibleText.h"

namespace retailhost {
namespace {

// What a failure is, as far as the words for it go.
struct Failure {
    int32_t adoNumber = 0;                 // the number of an error of the ADO layer
    std::optional<sqldb::ErrorCode> code;  // the kind of an error of the database layer
    bool fromDatabase = false;             // raised by the database, whatever its kind
    bool connection = false;               // the server could not be reached, or the connection broke
    std::string settingsFile;              // a settings file whose text is damaged
};

// Why, by the failure's kind; "{}" is the file a reason names. The first
// row that applies gives the reason.
struct Reason {
    bool (*applies)(const Failure&);
    const char* text;
};

const Reason reasons[] = {
    {[](const Failure& f) { return f.connection; },
     "连不上数据库服务器，或者与它的连接断了：服务器可能没有运行，或者网络不通。"},
    {[](const Failure& f) { return !f.settingsFile.empty(); },
     "设置文件 {} 已经损坏，读不出来，程序没有改动它：请改正详细信息中指出的那一行。"},
    {[](const Failure& f) { return f.code == sqldb::ErrorCode::Busy || f.adoNumber == ado::err::Timeout; },
     "数据库正被其他用户使用，请稍后重试。"},
    {[](const Failure& f) { return f.code == sqldb::ErrorCode::Timeout; }, "数据库操作超时，请稍后重试。"},
    {[](const Failure& f) {
         return f.code == sqldb::ErrorCode::Constraint || f.adoNumber == ado::err::IntegrityViolation;
     },
     "数据与已有的记录冲突（重复或缺少必需的值）。"},
    {[](const Failure& f) { return f.code == sqldb::ErrorCode::NoSuchTable || f.adoNumber == ado::err::NoSuchTable; },
     "数据库中缺少所需的表，可能不是本系统的账套。"},
    {[](const Failure& f) { return f.fromDatabase; }, "数据库出错。"},
};

// The failure, with the engine's number and text as the detail.
Failure failureOf(const std::exception& error, std::string& detail) {
    Failure f;
    if (auto* e = dynamic_cast<const automation::AutomationError*>(&error)) {
        detail = (e->number() ? std::to_string(e->number()) + " " : "") + e->description();
        f.adoNumber = e->number();
        f.fromDatabase = e->source() == ado::kProviderSource;
        f.connection = sqldb::isConnectionFailure(e->description());
        if (auto* damaged = dynamic_cast<const sys::DamagedSettingsFile*>(e)) f.settingsFile = damaged->file().string();
    } else if (auto* e = dynamic_cast<const sqldb::DbError*>(&error)) {
        detail = std::to_string(e->nativeError()) + " " + e->message();
        f.code = e->code();
        f.fromDatabase = true;
        f.connection = sqldb::isConnectionFailure(e->message());
    } else {
        detail = error.what();
    }
    return f;
}

// Text from outside over several lines, as a terminal lays it out: its line
// breaks start lines indented under the first, a tab moves to the next stop
// of eight columns, and other control characters are made visible.
std::string detailLines(const std::string& text) {
    std::string out;
    std::string line;
    auto endLine = [&] {
        out += ui::visibleText(line);
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n') {
            endLine();
            out += "\n    ";
        } else if (c == '\t') {
            line.append(static_cast<size_t>(8 - ui::displayWidth(line) % 8), ' ');
        } else {
            line += c;
        }
    }
    endLine();
    return out;
}

const Reason* reasonFor(const Failure& failure) {
    for (const auto& r : reasons)
        if (r.applies(failure)) return &r;
    return nullptr;
}

// The caller's sentence, the reason, and the detail after its translated
// label: laid out by detailLines, not passed to tr as an argument, whose
// line breaks and tabs would show as escapes.
std::string joined(std::string text, const Failure& failure, const Reason* reason, const std::string& detail) {
    if (reason) text += (text.empty() ? "" : "\n  ") + tr(reason->text, {failure.settingsFile});
    return text + (text.empty() ? "" : "\n  ") + tr("详细信息: {}", {}) + detailLines(detail);
}

}  // namespace

std::string failureText(const std::string& what, const std::exception& error) {
    if (dynamic_cast<const HostFailure*>(&error)) return what.empty() ? error.what() : what + "\n  " + error.what();
    std::string detail;
    const Failure failure = failureOf(error, detail);
    return joined(what, failure, reasonFor(failure), detail);
}

std::optional<std::string> knownFailureText(const automation::ErrorState& error) {
    std::string detail;
    const Failure failure =
        failureOf(automation::AutomationError(error.number, error.source, error.description), detail);
    const Reason* reason = reasonFor(failure);
    if (!reason) return std::nullopt;
    return joined({}, failure, reason, detail);
}

}  // namespace retailhost
