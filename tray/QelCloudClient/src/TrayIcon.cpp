/*
 * Keeps the icon's state and writes a log line when it changes. Adding must come first; the tip
 * passes through fitTip both when stored and when compared.
 */
#include "TrayIcon.h"

namespace QelCloudClient {

TrayIcon::TrayIcon(std::ostream& log) : log_(log) {}

std::string TrayIcon::fitTip(std::string_view tip) {
    if (tip.size() <= MaxTipBytes) return std::string(tip);
    // tip[63] is the first byte dropped. If a three-byte character starts at 62, end moves back to
    // 62 and the character goes whole.
    size_t end = MaxTipBytes;
    // Back off continuation bytes so that the character at the cut is left out whole.
    while (end > 0 && (static_cast<unsigned char>(tip[end]) & 0xC0) == 0x80) --end;
    return std::string(tip.substr(0, end));
}

bool TrayIcon::AddTrayIcon(int icon, std::string_view tip) {
    if (exists_) return false;
    exists_ = true;
    icon_ = icon;
    tip_ = fitTip(tip);
    log_ << "QelCloudClient: tray icon " << icon_ << " \"" << tip_ << "\"" << std::endl;
    return true;
}

bool TrayIcon::ModifyTrayIcon(int icon, std::string_view tip) {
    if (!exists_) return false;
    std::string fitted = fitTip(tip);
    // Compares the cut tip with the stored one; an unchanged call, such as the watchdog makes at a
    // later look, logs nothing.
    if (icon == icon_ && fitted == tip_) return true;
    icon_ = icon;
    tip_ = std::move(fitted);
    log_ << "QelCloudClient: tray icon " << icon_ << " \"" << tip_ << "\"" << std::endl;
    return true;
}

bool TrayIcon::DeleteTrayIcon() {
    if (!exists_) return false;
    exists_ = false;
    log_ << "QelCloudClient: tray icon removed" << std::endl;
    return true;
}

}  // namespace QelCloudClient
