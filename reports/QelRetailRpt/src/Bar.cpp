/*
 * Gives the runner and its reports one object for the progress window. Each show makes a new relay
 * (clsPass) and a new form; the relay's "Active" is raised again as the bar's own event, and the
 * other calls are passed to the relay. They are valid only between show and unload: without a
 * relay they raise error 91.
 */
#include "QelRetailRpt/Bar.h"

#include "clsPass.h"
#include "frmProgBar.h"
#include "ui/Application.h"

namespace QelRetailRpt {

Bar::~Bar() {
    if (relay_ && cookie_) relay_->events().disconnect(cookie_);
}

const automation::ClassInfo& Bar::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Bar>("Bar", [](auto& c) {
        c.method("HideProgBar", &Bar::hideProgBar);
        c.method("SetBarMaxValue", &Bar::setBarMaxValue);
        c.method("SetBarMinValue", &Bar::setBarMinValue);
        c.method("SetBarValue", &Bar::setBarValue);
        c.method("SetBarValueWithMax", &Bar::setBarValueWithMax);
        c.method("SetMsg", &Bar::setMsg);
        c.method("Show", &Bar::show);
        c.method("ShowProgBar", &Bar::showProgBar);
        c.method("Unload", &Bar::unload);
    });
    return info;
}

clsPass& Bar::relay() {
    if (!relay_) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.Bar");
    return *relay_;
}

void Bar::hideProgBar() { relay().hideProgBar(); }
void Bar::setBarMaxValue(int32_t value) { relay().setBarMaxValue(value); }
void Bar::setBarMinValue(int32_t value) { relay().setBarMinValue(value); }
void Bar::setBarValue(int32_t value) { relay().setBarValue(value); }
void Bar::setBarValueWithMax() { relay().setBarValueWithMax(); }
void Bar::setMsg(const std::string& msg) { relay().setMsg(msg); }
void Bar::showProgBar() { relay().showProgBar(); }

void Bar::show() {
    // The work runs while this call blocks, so the bar holds itself alive until the window closes.
    auto keep = self<Bar>();
    if (relay_ && cookie_) relay_->events().disconnect(cookie_);
    relay_ = std::make_shared<clsPass>();
    std::weak_ptr<Bar> weak = keep;
    cookie_ = relay_->events().connect("Active", [weak](std::span<automation::Variant>) {
        if (auto me = weak.lock()) me->events().raise("Active");
    });
    form_ = std::make_shared<frmProgBar>();
    form_->setPass(relay_);
    // unload, called during the modal showing, clears form_; this copy keeps the form alive until
    // show returns.
    auto form = form_;
    try {
        form->show(ui::vbModal);
    } catch (...) {
        // A run whose work failed before it unloaded the window leaves no
        // window behind.
        if (form->isLoaded()) form->unload();
        if (form_ == form) form_ = nullptr;
        throw;
    }
    if (form_ == form) form_ = nullptr;
}

void Bar::unload() {
    // The relay must still be set here, so the window is closed first and the relay let go
    // afterwards.
    relay().unload();
    form_ = nullptr;
    if (relay_ && cookie_) relay_->events().disconnect(cookie_);
    cookie_ = 0;
    relay_ = nullptr;
    // Lets waiting window messages through, so the closed window can vanish from the screen before
    // the work goes on.
    ui::DoEvents();
}

}  // namespace QelRetailRpt
