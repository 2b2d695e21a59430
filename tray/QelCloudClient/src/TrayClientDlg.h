#pragma once
// The tray program's main window, without a display: it keeps the
// connector running beside the program (a look every watchdog interval,
// shown by the tray icon), and holds the skinned window's pixels, which
// moves and clicks act on as the mouse would. A later start, the command
// socket or a signal calls the handlers below; all run on the event loop's
// thread.
//
//   EventLoop loop;
//   TrayClientDlg window(settings, loop, std::cerr);
//   window.OnInitDialog();     // tray icon, connector ended, timers started
//   loop.run();                // until OnTrayExit
//   window.OnDestroy();
//
// Hiding the window never ends the program; only OnTrayExit does, after it
// ended the connector.
#include <ostream>
#include <string>

#include "AutorunEntry.h"
#include "BesideExeProcesses.h"
#include "ConnectorCommandLine.h"
#include "SkinFont.h"
#include "SkinPanel.h"
#include "Surface.h"
#include "TimerHost.h"
#include "TrayClientSettings.h"
#include "TrayIcon.h"

namespace QelCloudClient {

class TrayClientDlg : public PanelWindow {
public:
    static constexpr unsigned WatchdogTimer = 4136157;
    static constexpr unsigned AutostartCheckTimer = 4144349;
    static constexpr std::chrono::milliseconds AutostartCheckDelay{300};
    static constexpr const char* ConnectorName = "QelConnector";
    static constexpr const char* WindowText = "沃朗Qel网络直连工具客户端";
    // The window's size before its first paint gives it the background's.
    static constexpr Size TemplateSize{513, 246};

    TrayClientDlg(TrayClientSettings settings, TimerHost& timers, std::ostream& log);

    void OnInitDialog();
    void OnTimer(unsigned id);
    void OnTrayShow();
    void OnTrayExit();
    void OnChildEnded();
    void OnPaint();
    // Paints when the window is shown and something changed since the last paint.
    void paintIfNeeded();
    // Mouse input in client coordinates; false when the window does not get
    // it (hidden, or the point lies outside the window).
    bool OnMouseMove(Point point);
    bool OnLButtonDown(Point point);
    Surface OnAboutBox();
    void OnDestroy();

    void hideWindow() override { visible_ = false; }
    void beginCaptionDrag(Point at) override;

    bool visible() const { return visible_; }
    bool ended() const { return ended_; }
    const std::string& windowText() const { return windowText_; }
    Size clientSize() const { return clientSize_; }
    // The window's pixels as they are on screen.
    const Surface& pixels() const { return pixels_; }
    const TrayIcon& trayIcon() const { return trayIcon_; }
    const SkinPanel& panel() const { return panel_; }
    int drags() const { return drags_; }
    Point lastDragStart() const { return lastDragStart_; }
    pid_t runningConnector() const;

private:
    // Every connector, those it started and those it finds beside it.
    void endConnectors();
    void watchConnector();
    void checkStartFolder();
    bool receivesMouse(Point point) const;

    TrayClientSettings settings_;
    TimerHost& timers_;
    std::ostream& log_;
    AutorunEntry autorun_;
    FontEngine fonts_;
    SkinPanel panel_;
    TrayIcon trayIcon_;
    BesideExeProcesses programs_;
    ConnectorCommandLine commandLine_;
    std::string windowText_;
    Size clientSize_ = TemplateSize;
    Surface pixels_;
    bool visible_ = false;
    bool needsPaint_ = false;
    bool ended_ = false;
    bool connectorMissingTold_ = false;  // a connector that could not be started was said
    int drags_ = 0;
    Point lastDragStart_;
};

}  // namespace QelCloudClient
