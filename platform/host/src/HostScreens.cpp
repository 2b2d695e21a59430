/*
 * Records requests for host screens that this program does not have. Each goes into a list in
 * memory, then into the account set's host log if someone is logged in, and on request the user is
 * told which of the two outcomes applied. The memory list serves this process, while recorded
 * reads back what the log table has kept.
 */
#include "host/HostScreens.h"

#include <mutex>

#include "ado/Connection.h"
#include "automation/Error.h"
#include "host/AccountSet.h"
#include "host/HostLog.h"
#include "host/NoticeGlobal.h"
#include "host/ShareProps.h"

namespace host {
namespace {

// The mutex guards the list, and each access below takes it first.
struct Log {
    std::mutex mutex;
    std::vector<ScreenRequest> requests;
};

Log& log() {
    static Log l;
    return l;
}

std::string describe(const ScreenRequest& request) {
    return request.detail.empty() ? request.target : request.target + " " + request.detail;
}

// True when the request went into the account set's host log.
bool writeToHostLog(const ScreenRequest& request) {
    auto props = ShareProps::current(ShareProps::PropsString);
    // Without login properties there is no account set to write to, so the request stays in memory
    // only.
    if (!props.isString() || props.str().empty()) return false;
    // A log that can't be written must not stop the action that asked for the screen, so
    // automation errors turn into false. Exceptions of other types still reach the caller.
    try {
        writeHostLog(props.str(), HostLogEntry{HostScreens::LogSource, request.kind, 0, describe(request), "", ""});
        return true;
    } catch (const automation::AutomationError&) {
        return false;
    }
}

}  // namespace

void HostScreens::record(ScreenRequest request, bool notify) {
    {
        // The inner block ends the lock before the database write and the message. Both can take
        // long, and the mutex is not recursive, so code reached from them could otherwise block on
        // requests or clear.
        std::lock_guard lock(log().mutex);
        log().requests.push_back(request);
    }
    // Happens with notify off as well, so silent requests such as help are logged too.
    bool written = writeToHostLog(request);
    if (!notify) return;
    // Kind "report" with target "R1" and detail "Sales" reads 报表窗口（R1）“Sales”. A kind other than
    // bill or report is shown by its own name.
    std::string what = request.kind == "bill"     ? "单据（类型 " + request.target + "）"
                       : request.kind == "report" ? "报表窗口（" + request.target + "）"
                                                  : request.kind + "（" + request.target + "）";
    if (!request.detail.empty()) what += "“" + request.detail + "”";
    std::string text = "宿主程序的" + what + "不在本程序中，" +
                       (written ? "已将这次打开请求记入宿主日志。" : "这次打开请求没有记录。");
    NoticeGlobal::instance()->showInformation(text, "信息提示");
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep
// recording.
std::vector<ScreenRequest> HostScreens::requests() {
    std::lock_guard lock(log().mutex);
    return log().requests;
}

void HostScreens::clear() {
    std::lock_guard lock(log().mutex);
    log().requests.clear();
}

// Newest first by log id, at most limit rows, restricted to rows that record wrote. The third
// column holds the request's kind and the fourth its target and detail, as writeToHostLog stored
// them. The left join keeps rows whose user id is not in t_User, with an empty name.
std::vector<RecordedScreenRequest> HostScreens::recorded(size_t limit) {
    auto db = AccountSet::openCurrent();
    auto result = runSql(*db,
                         "select top " + std::to_string(limit) +
                             " convert(varchar(19), l.FDate, 120), isnull(u.FName, ''), l.FFunctionID, "
                             "isnull(l.FDescription, '') from t_HostLog l left join t_User u on u.FUserID = l.FUserID "
                             "where l.FSource = ? order by l.FLogID desc",
                         {sqldb::Value(int64_t{LogSource})});
    std::vector<RecordedScreenRequest> rows;
    const auto* set = result.lastResultSet();
    for (size_t r = 0; set && r < set->rowCount(); ++r)
        rows.push_back(
            {set->at(r, 0).toText(), set->at(r, 1).toText(), set->at(r, 2).toText(), set->at(r, 3).toText()});
    return rows;
}

}  // namespace host
