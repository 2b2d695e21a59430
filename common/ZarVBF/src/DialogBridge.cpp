/*
 * Runs a modal form while a posted task puts its request to the dialog host and carries the answer
 * out on the form. The task posts itself again as long as the form stays up, and a shared
 * BridgeState tells it when the modal call has ended.
 */
#include "DialogBridge.h"

#include <memory>

#include "ui/Application.h"
#include "ui/Keyboard.h"
#include "ui/Types.h"

namespace ZarVBF {

namespace {

// Answers in a row that leave the dialog open before the host is taken to
// be a script that cannot get past it.
constexpr int MaxUnacceptedAnswers = 100;

struct BridgeState {
    bool active = true;
    int unaccepted = 0;
};

bool isUp(const ui::Form& form) { return form.isLoaded() && form.visible(); }

}  // namespace

void showThroughDialogHost(ui::Form& form, const std::function<ui::DialogRequest()>& request,
                           const std::function<void(const ui::DialogAnswer&)>& carryOut) {
    auto keep = std::static_pointer_cast<ui::Form>(form.shared_from_this());
    auto state = std::make_shared<BridgeState>();
    auto ask = std::make_shared<std::function<void()>>();
    // The task refers to itself weakly; a strong pointer inside its own closure would keep it
    // alive for good.
    std::weak_ptr<std::function<void()>> self = ask;
    *ask = [keep, state, request, carryOut, self] {
        if (!state->active || !isUp(*keep)) return;
        ui::DialogRequest r = request();
        ui::DialogAnswer answer = ui::app().dialogHost().show(r);
        // Tested again after each outside call, since the form may have been closed meanwhile.
        if (!state->active || !isUp(*keep)) return;
        carryOut(answer);
        if (!state->active || !isUp(*keep)) return;
        if (++state->unaccepted >= MaxUnacceptedAnswers)
            throw ui::ScriptFailure("the dialog \"" + r.text + "\" (" + r.title + ") stays open after " +
                                    std::to_string(MaxUnacceptedAnswers) + " answers");
        if (auto again = self.lock()) ui::app().post(*again);
    };
    // Posted before show, which does not return until the form is down.
    ui::app().post(*ask);
    // Runs on an exception too, so a task still in the queue finds active false and does nothing.
    struct Deactivate {
        BridgeState& s;
        ~Deactivate() { s.active = false; }
    } deactivate{*state};
    form.show(ui::vbModal);
}

void typeOverText(const std::string& text) {
    auto& a = ui::app();
    for (const auto& stroke : ui::parseSendKeys("{HOME}+{END}{DEL}")) a.pressKey(stroke);
    for (const auto& stroke : ui::strokesForText(text)) a.pressKey(stroke);
}

}  // namespace ZarVBF
