#pragma once
// The notification-area icon, as far as a program without a display can
// keep one: which icon it shows (128 connected, 130 not connected) and its
// tip, answered to "status" and written to the log (standard error) at
// every change. The tip keeps at most 63 bytes, cut before a character
// that would not fit whole. Modify and delete fail while no icon exists.
#include <ostream>
#include <string>
#include <string_view>

namespace QelCloudClient {

namespace TrayIconId {
constexpr int Connected = 128;
constexpr int NotConnected = 130;
}  // namespace TrayIconId

class TrayIcon {
public:
    static constexpr size_t MaxTipBytes = 63;
    static constexpr const char* ConnectedTip = "沃朗Qel Connector已连接";
    static constexpr const char* NotConnectedTip = "沃朗Qel Connector未连接";

    explicit TrayIcon(std::ostream& log);

    // The tip as the icon keeps it.
    static std::string fitTip(std::string_view tip);

    bool AddTrayIcon(int icon, std::string_view tip);
    bool ModifyTrayIcon(int icon, std::string_view tip);
    bool DeleteTrayIcon();

    bool exists() const { return exists_; }
    int icon() const { return icon_; }
    const std::string& tip() const { return tip_; }

private:
    std::ostream& log_;
    bool exists_ = false;
    int icon_ = 0;
    std::string tip_;
};

}  // namespace QelCloudClient
