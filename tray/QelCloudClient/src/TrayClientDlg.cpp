#include "TrayClientDlg.h"

#include <strings.h>
#include <unistd.h>

#include "AboutBox.h"
#include "TrayText.h"

namespace QelCloudClient {

namespace fs = std::filesystem;

TrayClientDlg::TrayClientDlg(TrayClientSettings settings, TimerHost& timers, std::ostream& log)
    : settings_(std::move(settings)),
      timers_(timers),
      log_(log),
      autorun_(settings_.autostartEntry, settings_.programFile),
      panel_(autorun_),
      trayIcon_(log),
      programs_(settings_.programFile.parent_path(), ProcessTable(), StartedProcessRecord(settings_.startedRecord)),
      commandLine_(log) {}

void TrayClientDlg::OnInitDialog() {
    panel_.autorunFlag = autorun_.IsAutorunEnabled();
    panel_.LoadSkinImages();
    panel_.CreateSkinFonts(fonts_, settings_.fontFile);
    panel_.CreateTitleButtons();
    panel_.CreateAutorunBox();

    trayIcon_.AddTrayIcon(TrayIconId::NotConnected, TrayIcon::NotConnectedTip);
    // A connector left running by an earlier run is ended; the watchdog
    // starts it again at its first look.
    endConnectors();
    timers_.SetTimer(WatchdogTimer, settings_.watchdogInterval);
    windowText_ = WindowText;
    timers_.SetTimer(AutostartCheckTimer, AutostartCheckDelay);

    visible_ = true;
    needsPaint_ = true;
}

pid_t TrayClientDlg::runningConnector() const { return programs_.FindProcessBesideExe(ConnectorName); }

void TrayClientDlg::endConnectors() {
    // Those an earlier run started and left (killed before it could end
    // them) are known by what it recorded: a wrapper that execs the real
    // connector runs another file by now.
    programs_.EndLeftBehind(ConnectorName);
    for (pid_t running : programs_.FindProcessesBesideExe(ConnectorName))
        programs_.TerminateProcessById(running, ConnectorName);
}

void TrayClientDlg::OnTimer(unsigned id) {
    if (id == WatchdogTimer) watchConnector();
    if (id == AutostartCheckTimer) checkStartFolder();
}

void TrayClientDlg::watchConnector() {
    programs_.reapEndedChildren();
    if (runningConnector()) {
        trayIcon_.ModifyTrayIcon(TrayIconId::Connected, TrayIcon::ConnectedTip);
        return;
    }
    trayIcon_.ModifyTrayIcon(TrayIconId::NotConnected, TrayIcon::NotConnectedTip);
    // The icon shows the connected state from the next look on; a start that
    // fails is tried again then.
    auto arguments = commandLine_.arguments();
    if (!arguments) return;
    const bool started = programs_.StartBesideExe(ConnectorName, *arguments) != 0;
    // A connector that is not there (or cannot run) is said once, until one starts.
    if (!started && !connectorMissingTold_)
        log_ << "QelCloudClient: "
             << trayText("连接程序 {} 不在，或者不能运行：没有启动它", {programs_.pathOf(ConnectorName).string()})
             << std::endl;
    connectorMissingTold_ = !started;
}

// Started from another folder than its own (a login session, a shortcut
// with another working folder), the program keeps to the tray.
void TrayClientDlg::checkStartFolder() {
    std::error_code error;
    std::string current = fs::current_path(error).string() + "/";
    std::string own = settings_.programFile.parent_path().string() + "/";
    if (error || ::strcasecmp(current.c_str(), own.c_str()) != 0) hideWindow();
    timers_.KillTimer(AutostartCheckTimer);
}

void TrayClientDlg::OnTrayShow() {
    if (!visible_) needsPaint_ = true;
    visible_ = true;
}

void TrayClientDlg::OnTrayExit() {
    if (ended_) return;
    trayIcon_.DeleteTrayIcon();
    endConnectors();
    ended_ = true;
    timers_.EndModalLoop();
}

void TrayClientDlg::OnChildEnded() { programs_.reapEndedChildren(); }

void TrayClientDlg::OnPaint() {
    needsPaint_ = false;
    Surface memory(clientSize_.width, clientSize_.height);
    memory.fill({0, 0, clientSize_.width, clientSize_.height}, Rgb{});
    panel_.autorunFlag = autorun_.IsAutorunEnabled();
    const Surface& background = panel_.image(SkinImage::Background);
    if (background.isValid()) {
        Size wanted{background.width(), background.height()};
        if (!(clientSize_ == wanted)) {
            // A new size exposes the whole window: it is painted again.
            clientSize_ = wanted;
            needsPaint_ = true;
        }
        panel_.BuildTextElements();
    }
    panel_.PaintElements(memory);
    pixels_ = std::move(memory);
}

void TrayClientDlg::paintIfNeeded() {
    while (visible_ && needsPaint_ && !ended_) OnPaint();
}

bool TrayClientDlg::receivesMouse(Point point) const {
    return visible_ && !ended_ && Rect{0, 0, clientSize_.width, clientSize_.height}.contains(point);
}

bool TrayClientDlg::OnMouseMove(Point point) {
    if (!receivesMouse(point)) return false;
    panel_.TrackButtonHover(pixels_, point);
    return true;
}

bool TrayClientDlg::OnLButtonDown(Point point) {
    if (!receivesMouse(point)) return false;
    panel_.HandlePanelClick(*this, point);
    needsPaint_ = true;
    return true;
}

void TrayClientDlg::beginCaptionDrag(Point at) {
    ++drags_;
    lastDragStart_ = at;
}

Surface TrayClientDlg::OnAboutBox() { return AboutBox::render(fonts_, settings_.fontFile); }

void TrayClientDlg::OnDestroy() {
    timers_.KillTimer(WatchdogTimer);
    timers_.KillTimer(AutostartCheckTimer);
    panel_.ReleaseResources();
}

}  // namespace QelCloudClient
