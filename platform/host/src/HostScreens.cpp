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
    std::string text = "这是宿主程序的窗口（" + request.kind + " " + request.target +
                       (request.detail.empty() ? "" : "：" + request.detail) + "），本程序只记录这次打开请求。";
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
