#include "host/HostScreens.h"

#include <mutex>

#include "ui/Dialogs.h"

namespace host {
namespace {

struct Log {
    std::mutex mutex;
    std::vector<ScreenRequest> requests;
};

Log& log() {
    static Log l;
    return l;
}

}  // namespace

void HostScreens::record(ScreenRequest request, bool notify) {
    {
        std::lock_guard lock(log().mutex);
        log().requests.push_back(request);
    }
    if (!notify) return;
    std::string what = request.kind == "bill"     ? "单据（类型 " + request.target + "）"
                       : request.kind == "report" ? "报表窗口（" + request.target + "）"
                                                  : request.kind + "（" + request.target + "）";
    if (!request.detail.empty()) what += "“" + request.detail + "”";
    std::string text = "宿主程序的" + what + "不在本程序中，已记录这次打开请求。";
    ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, "信息提示");
}

std::vector<ScreenRequest> HostScreens::requests() {
    std::lock_guard lock(log().mutex);
    return log().requests;
}

void HostScreens::clear() {
    std::lock_guard lock(log().mutex);
    log().requests.clear();
}

}  // namespace host
