#pragma once
// The subclasser of one window: after HookWindow (hWnd) every message of
// that window raises EnterWindowProc before the window's own procedure and
// LeaveWindowProc after it.
//
//   auto sub = std::make_shared<QelSubClassLib::SubClass>();   // "QelSubClassLib.SubClass"
//   sub->events().connect("EnterWindowProc", [](std::span<Variant> a) {
//       // a: hWnd, Msg, wParam, lParam, bExecProc (by reference, True on
//       // entry), lResult (by reference): leaving bExecProc False skips the
//       // window's own procedure and makes lResult the message's result.
//   });
//   sub->events().connect("LeaveWindowProc", ...);   // hWnd, Msg, wParam, lParam
//   sub->hookWindow(textBox.hWnd());
//
// The window holds the subclasser only weakly: releasing the last reference
// ends the subclassing, as does UnhookWindow or hooking another window. A
// handle that is no window hooks nothing. LeaveWindowProc is raised also for
// a message whose own procedure was skipped.
//
// Errors: an automation error raised by a handler of either event ends at
// the subclasser and is handed to the error callback (if one is set): the
// message still reaches the window, so a failing lookup never breaks the
// typing in the box.
#include <cstdint>
#include <functional>
#include <memory>

#include "automation/Error.h"
#include "automation/Object.h"

namespace QelSubClassLib {

class SubClass : public automation::Object {
public:
    SubClass();
    ~SubClass() override;
    const automation::ClassInfo& classInfo() const override;

    void hookWindow(int32_t hWnd);
    void unhookWindow();
    int32_t hookedWindow() const { return hooked_; }

    // Where errors of the event handlers go (they never reach the window).
    void setErrorCallback(std::function<void(const automation::ErrorState&)> callback) {
        onError_ = std::move(callback);
    }

private:
    class Hook;
    friend class Hook;
    // Runs the raising of an event; false when a handler raised an error.
    bool guarded(const std::function<void()>& raiseEvent);
    int32_t hooked_ = 0;
    std::shared_ptr<Hook> hook_;
    std::function<void(const automation::ErrorState&)> onError_;
};

}  // namespace QelSubClassLib
