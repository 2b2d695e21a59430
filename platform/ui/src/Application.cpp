#include "ui/Application.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "automation/CaseInsensitive.h"
#include "automation/ClerkStep.h"
#include "automation/StopRequest.h"

#include "ui/Clipboard.h"
#include "ui/CommandButton.h"
#include "ui/DialogCodes.h"
#include "ui/Screen.h"
#include "ui/Texts.h"
#include "ui/ToldMessages.h"
#include "vb/Clock.h"
#include "vb/Utf8.h"

namespace ui {

namespace {

// The dialog host in use when nobody installed another: the driver answers.
class DriverDialogHost : public DialogHost {
public:
    DialogAnswer show(const DialogRequest& request) override { return app().askDriver(request); }
};

template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

Application& Application::instance() {
    static Application a;
    // At the end of the process the forms still held go before the
    // application itself: their controls give their window handles back to
    // its table, which must still be there (statics end in the reverse order
    // of their making).
    static const struct FormsGoFirst {
        ~FormsGoFirst() {
            a.defaultInstances_.clear();
            a.modalStack_.clear();
            a.activeForm_ = nullptr;
            auto forms = std::move(a.forms_);
            forms.clear();
        }
    } formsGoFirst;
    return a;
}

Application::Application() : dialogHost_(std::make_shared<DriverDialogHost>()) {}

std::vector<FormPtr> Application::forms() const { return forms_; }

Control* Application::focusedControl() const { return activeForm_ ? activeForm_->activeControl() : nullptr; }

Form* Application::topModal() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }

// Loops.

void Application::runLoop(const std::function<bool()>& done, const std::string& what) {
    // A loop that waits inside a user action (a modal form opened by a
    // click) runs actions of its own: each tells its change when it is over,
    // as an outermost action does, or a front end would draw nothing of
    // them until the enclosing action ends.
    struct Outer {
        int& depth;
        int saved;
        ~Outer() { depth = saved; }
    } outer{actionDepth_, std::exchange(actionDepth_, 0)};
    for (;;) {
        doEvents();
        if (done()) return;
        if (automation::stopRequested()) noteRunEnding();
        automation::stopIfRequested();
        if (!driver_) throw ScriptFailure(uiText("没有输入来驱动窗体，{}在等待", {what}));
        // The script ran out, or the windows went without an event for their idle limit.
        if (!driver_->step()) {
            noteRunEnding();
            throw ScriptFailure(uiText("输入已经结束，{}还在等待", {what}));
        }
    }
}

void Application::runModal(Form& f) {
    auto keep = f.shared_from_this();
    {
        f.enterModal();
        modalStack_.push_back(&f);
        struct Leave {
            Application& a;
            Form& f;
            ~Leave() {
                eraseValue(a.modalStack_, &f);
                f.leaveModal();
            }
        } leave{*this, f};
        f.makeShown();
        runLoop([&f] { return !f.isLoaded() || !f.visible(); },
                uiText("模态窗体“{}”（“{}”）", {f.caption(), f.name()}));
    }
    activateAfterModal(f);
}

void Application::activateAfterModal(Form& closed) {
    // While the modal form went away its owner could not take the
    // activation (the modal form was still on the stack): it takes it now.
    if (activeForm_ && activeForm_ != &closed && activeForm_->visible()) return;
    Form* next = nullptr;
    for (auto it = modalStack_.rbegin(); it != modalStack_.rend() && !next; ++it)
        if (*it != &closed && (*it)->visible()) next = *it;
    if (!next)
        for (auto it = forms_.rbegin(); it != forms_.rend() && !next; ++it)
            if (it->get() != &closed && (*it)->isLoaded() && (*it)->visible()) next = it->get();
    if (next) activate(next);
}

// User actions and the trap of their handlers' errors.

namespace {

// Sets a flag for a scope and puts the earlier value back after it.
struct FlagScope {
    bool& flag;
    bool saved;
    FlagScope(bool& f, bool value) : flag(f), saved(f) { flag = value; }
    ~FlagScope() { flag = saved; }
};

// The letter or digit of a key stroke that may be an access key (Alt and
// the key, or the key alone, Shift allowed), upper case; 0 for others.
int accessKeyOf(const KeyStroke& k) {
    if (k.shift & vbCtrlMask) return 0;
    const int code = k.keyCode;
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ? code : 0;
}

void showAsMessageBox(const automation::ErrorState& error) {
    DialogRequest r;
    r.kind = DialogKind::MessageBox;
    r.title = app().title();
    // Through the one wording of failures the program installed: never the runtime's words alone.
    automation::ErrorState told = error;
    if (told.description.empty()) told.description = automation::runtimeErrorText(error.number);
    r.text = failureWording(told);
    r.detail = uiText("错误号: {}", {std::to_string(error.number)}) +
               (error.source.empty() ? "" : "\n" + uiText("来源: {}", {error.source}));
    r.style = vbOKOnly | vbCritical;
    app().dialogHost().show(r);
}

}  // namespace

void Application::userAction(const std::function<void()>& action) {
    // The outermost action tells the front end when it is over, however it ends.
    struct Depth {
        Application& a;
        explicit Depth(Application& app) : a(app) { ++a.actionDepth_; }
        ~Depth() {
            if (--a.actionDepth_ == 0) a.notifyChange(FormsChange::Settled, nullptr);
        }
    } depth(*this);
    // A step of the clerk's own: not the answer to a message box that an
    // action shows on its way (a busy shop told, and the action goes on).
    if (actionDepth_ == 1 && openDialog_ < 0) automation::beginClerkStep();
    FlagScope trap(trapHandlers_, true);
    action();
}

int Application::addChangeListener(FormsChangeListener listener) {
    int cookie = nextListenerCookie_++;
    changeListeners_.emplace_back(cookie, std::move(listener));
    return cookie;
}

void Application::removeChangeListener(int cookie) {
    std::erase_if(changeListeners_, [cookie](const auto& l) { return l.first == cookie; });
}

void Application::notifyChange(FormsChange change, Form* form) {
    // A copy: a listener may remove itself (a window closing) while told.
    auto listeners = changeListeners_;
    for (const auto& l : listeners) l.second(change, form);
}

void Application::dispatchEvent(const std::function<void()>& handlers) {
    if (!trapHandlers_) return handlers();
    automation::ErrorState error;
    {
        FlagScope inside(trapHandlers_, false);
        try {
            handlers();
            return;
        } catch (...) {
            // Stops of the driver pass; a failure without a number is 51.
            error = automation::TrapError();
        }
    }
    showUnhandledError(error);
}

void Application::setUnhandledErrorDialog(std::function<void(const automation::ErrorState&)> show) {
    unhandledErrorDialog_ = std::move(show);
}

void Application::showUnhandledError(const automation::ErrorState& error) {
    if (unhandledErrorDialog_) unhandledErrorDialog_(error);
    else showAsMessageBox(error);
}

// Keyboard.

void Application::pressKey(const KeyStroke& stroke) {
    deliverKey(stroke);
    processQueuedKeys();
}

void Application::queueKeys(const std::vector<KeyStroke>& strokes) {
    keyQueue_.insert(keyQueue_.end(), strokes.begin(), strokes.end());
}

void Application::processQueuedKeys() {
    if (processingKeys_) return;
    processingKeys_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{processingKeys_};
    while (!keyQueue_.empty()) {
        KeyStroke k = keyQueue_.front();
        keyQueue_.pop_front();
        userAction([&] { deliverKey(k); });  // queued keys are the user's, whoever sent them
    }
}

void Application::deliverKey(const KeyStroke& stroke) {
    Form* form = activeForm_;
    if (!form) return;
    auto keepForm = form->shared_from_this();
    Control* target = form->activeControl();
    if (target && !target->canReceiveFocus()) target = nullptr;
    std::shared_ptr<automation::Object> keepTarget = target ? target->shared_from_this() : nullptr;

    if (!stroke.text.empty()) {
        // An input method hands its characters over as character messages,
        // so hooks on the edit window see them as typed characters.
        if (!target) return;
        std::string_view t = stroke.text;
        size_t pos = 0;
        while (pos < t.size()) {
            char32_t c = vb::utf8::decode(t, pos);
            target->dispatchMessage({target->hWnd(), wm::Char, static_cast<int64_t>(c), 0});
        }
        return;
    }
    const int code = stroke.keyCode;
    const int shift = stroke.shift;
    auto wantsItself = [&] {
        if (target->wantsKey(code, shift)) return true;
        if ((code != key::Return && code != key::Escape) || shift != 0) return false;
        return (target->dispatchMessage({target->hWnd(), wm::GetDlgCode, code, 0}) & dlgc::WantAllKeys) != 0;
    };
    if (!target || !wantsItself()) {
        if (code == key::Tab && !(shift & (vbCtrlMask | vbAltMask))) {
            moveFocus(!(shift & vbShiftMask));
            return;
        }
        auto usable = [](CommandButton* b) { return b && b->effectivelyVisible() && b->effectivelyEnabled(); };
        auto* focusedButton = dynamic_cast<CommandButton*>(target);
        if (code == key::Return && shift == 0) {
            if (focusedButton) {
                focusedButton->press();
                return;
            }
            if (usable(form->defaultButton())) {
                if (target) target->finishInput();
                form->defaultButton()->press();
                return;
            }
        }
        if (code == key::Escape && shift == 0 && usable(form->cancelButton())) {
            if (target) target->finishInput();
            form->cancelButton()->press();
            return;
        }
    }
    Control* receiver = target ? target : form;
    const int accessKey = accessKeyOf(stroke);
    // The keys of an open drop-down (a date picker's calendar: Enter takes
    // its day) are its own, down to their release: the form does not see
    // them first.
    const bool dropDownKey = receiver->droppedDown();
    const bool preview = form->keyPreview() && receiver != form && !dropDownKey;
    // The form sees the key in the receiver's own procedure, after its hooks.
    struct Previewing {
        const Control*& slot;
        Previewing(const Control*& s, const Control* c) : slot(s) { slot = c; }
        ~Previewing() { slot = nullptr; }
    };
    int64_t downCode = 0;
    {
        Previewing previewing(keyPreviewFor_, preview ? receiver : nullptr);
        downCode = receiver->dispatchMessage({receiver->hWnd(), wm::KeyDown, code, shift});
    }
    if (accessKey && (shift & vbAltMask)) {
        // Alt and a letter: the caption that shows it as its access key acts,
        // unless the key went to an open drop-down or a handler took it.
        if (downCode != 0 && !dropDownKey && activeForm_ == form)
            form->pressAccessKey(static_cast<char32_t>(accessKey));
    } else if (stroke.character != 0) {
        int64_t typed = 0;
        {
            Previewing previewing(keyPreviewFor_, preview ? receiver : nullptr);
            typed = receiver->dispatchMessage({receiver->hWnd(), wm::Char, stroke.character, shift});
        }
        // A letter typed where no character is taken (on a button, a check
        // box, a tab strip) is an access key as it is with Alt.
        if (accessKey && typed != 0 && !receiver->takesCharacters() && activeForm_ == form &&
            form->activeControl() == target)
            form->pressAccessKey(static_cast<char32_t>(accessKey));
    }

    // The release goes where the focus is when the key comes up, as a window
    // system sends it: a press that moved the focus on (Enter as Tab) is
    // released on the control the focus went to, not on the one it left.
    Form* upForm = activeForm_;
    if (!upForm) return;
    auto keepUpForm = upForm->shared_from_this();
    Control* upTarget = upForm->activeControl();
    if (upTarget && !upTarget->canReceiveFocus()) upTarget = nullptr;
    Control* upReceiver = upTarget ? upTarget : upForm;
    auto keepUpReceiver = upReceiver->shared_from_this();
    Previewing previewing(keyPreviewFor_,
                          upForm->keyPreview() && upReceiver != upForm && !dropDownKey ? upReceiver : nullptr);
    upReceiver->dispatchMessage({upReceiver->hWnd(), wm::KeyUp, code, shift});
}

void Application::typeCharacters(Control& receiver, std::string_view text) {
    Form* form = receiver.form();
    if (!form) return;
    auto keepForm = form->shared_from_this();
    auto keepReceiver = receiver.shared_from_this();
    struct Previewing {
        const Control*& slot;
        Previewing(const Control*& s, const Control* c) : slot(s) { slot = c; }
        ~Previewing() { slot = nullptr; }
    };
    for (size_t at = 0; at < text.size();) {
        char32_t c = vb::utf8::decode(text, at);
        if (c == U'\r') continue;
        if (activeForm_ != form || form->activeControl() != &receiver) return;
        const bool preview = form->keyPreview() && !receiver.droppedDown();
        Previewing previewing(keyPreviewFor_, preview ? &receiver : nullptr);
        const int64_t code = c == U'\n' ? key::Return : static_cast<int64_t>(c);
        receiver.dispatchMessage({receiver.hWnd(), wm::Char, code, 0});
    }
}

Form* Application::takeKeyPreview(const Control& receiver) {
    if (keyPreviewFor_ != &receiver) return nullptr;
    keyPreviewFor_ = nullptr;
    return receiver.form();
}

void Application::doEvents() {
    processQueuedKeys();
    while (!posted_.empty()) {
        auto work = std::move(posted_.front());
        posted_.pop_front();
        userAction(work);
    }
    runDueTimers();
}

void Application::post(std::function<void()> work) { posted_.push_back(std::move(work)); }

// Focus.

bool Application::setFocus(Control& target) {
    Form* f = target.form();
    if (!f) return false;
    if (!f->visible() || f != activeForm_) {
        // Focus on a form that is not (yet) the active window: it takes the
        // focus when the form is shown or activated.
        f->setActiveControl(&target);
        if (!f->visible() || (topModal() && topModal() != f)) return true;
        activate(f);
        return true;
    }
    auto keep = target.shared_from_this();
    Control* old = f->activeControl();
    if (old == &target) return true;
    if (old && old->canReceiveFocus()) {
        // A box's own rules come first: what it refuses never reaches the
        // form's Validate. A move to a control that causes no validation
        // (a cancel button) takes the input back without a word.
        auto keepOld = old->shared_from_this();
        if (!old->inputAccepted(target.causesValidation())) return false;
        if (f->activeControl() != old) return f->activeControl() == &target;
    }
    if (old && old->canReceiveFocus() && target.causesValidation()) {
        auto keepOld = old->shared_from_this();
        Variant cancel[] = {Variant(false)};
        old->raise("Validate", cancel);
        if (cancel[0].toBool()) return false;
        if (f->activeControl() != old) return f->activeControl() == &target;
        if (!target.canReceiveFocus()) return false;
    }
    // A box left for a control that validates nothing (a cancel button whose
    // window stayed) is validated when the focus next goes on to one that
    // does: what it refuses never reaches a save or a query unchecked.
    if (old && old->canReceiveFocus() && !target.causesValidation()) {
        if (!f->unvalidated()) f->setUnvalidated(old);
    } else if (Control* pending = f->unvalidated(); pending && target.causesValidation()) {
        f->setUnvalidated(nullptr);
        if (pending != &target && pending != old && pending->canReceiveFocus()) {
            auto keepPending = pending->shared_from_this();
            Variant cancel[] = {Variant(false)};
            pending->raise("Validate", cancel);
            if (cancel[0].toBool()) {
                // The box refused what it holds: the focus goes back to it.
                if (pending->canReceiveFocus() && f->activeControl() == old) {
                    if (old) old->dispatchMessage({old->hWnd(), wm::KillFocus, pending->hWnd(), 0});
                    f->setActiveControl(pending);
                    pending->dispatchMessage({pending->hWnd(), wm::SetFocus, old ? old->hWnd() : 0, 0});
                }
                return false;
            }
            if (f->activeControl() != old) return f->activeControl() == &target;
            if (!target.canReceiveFocus()) return false;
        }
    }
    if (old) old->dispatchMessage({old->hWnd(), wm::KillFocus, target.hWnd(), 0});
    f->setActiveControl(&target);
    target.dispatchMessage({target.hWnd(), wm::SetFocus, old ? old->hWnd() : 0, 0});
    return true;
}

bool Application::moveFocus(bool forward) {
    Form* f = activeForm_;
    if (!f) return false;
    std::vector<Control*> stops;
    for (Control* c : f->tabOrder())
        if (c->tabStop() && c->canReceiveFocus()) stops.push_back(c);
    if (stops.empty()) return false;
    Control* current = f->activeControl();
    auto it = std::find(stops.begin(), stops.end(), current);
    Control* next;
    if (it == stops.end()) {
        // The focused control is no tab stop (or none has the focus): the
        // next stop by TabIndex.
        int from = current ? current->tabIndex() : -1;
        next = forward ? stops.front() : stops.back();
        if (forward) {
            for (Control* c : stops)
                if (c->tabIndex() > from) {
                    next = c;
                    break;
                }
        } else {
            for (auto r = stops.rbegin(); r != stops.rend(); ++r)
                if ((*r)->tabIndex() < from) {
                    next = *r;
                    break;
                }
        }
    } else {
        size_t i = static_cast<size_t>(it - stops.begin());
        size_t n = stops.size();
        next = stops[forward ? (i + 1) % n : (i + n - 1) % n];
    }
    if (next == current) return true;
    if (current && !current->canReceiveFocus()) {
        // The focused control was just hidden or disabled: no Validate.
        current->dispatchMessage({current->hWnd(), wm::KillFocus, next->hWnd(), 0});
        f->setActiveControl(next);
        next->dispatchMessage({next->hWnd(), wm::SetFocus, current->hWnd(), 0});
        return true;
    }
    return setFocus(*next);
}

// Forms.

void Application::formLoaded(const FormPtr& f) {
    if (std::find(forms_.begin(), forms_.end(), f) == forms_.end()) forms_.push_back(f);
}

void Application::formUnloaded(Form& f) {
    for (auto it = defaultInstances_.begin(); it != defaultInstances_.end();)
        if (it->second.get() == &f) it = defaultInstances_.erase(it);
        else ++it;
    if (activeForm_ == &f) activeForm_ = nullptr;
    forms_.erase(std::remove_if(forms_.begin(), forms_.end(), [&](const FormPtr& p) { return p.get() == &f; }),
                 forms_.end());
    notifyChange(FormsChange::Unloaded, &f);
}

void Application::formShown(Form& f) {
    if (topModal() && topModal() != &f && !f.isShownModal()) {
        // A modeless form cannot come up over a modal one: it stays behind.
        notifyChange(FormsChange::Shown, &f);
        if (driver_) driver_->formShown(f);
        return;
    }
    // Shown forms go to the top of the window order.
    forms_.erase(std::remove_if(forms_.begin(), forms_.end(), [&](const FormPtr& p) { return p.get() == &f; }),
                 forms_.end());
    forms_.push_back(std::static_pointer_cast<Form>(f.shared_from_this()));
    activate(&f);
    notifyChange(FormsChange::Shown, &f);
    if (driver_) driver_->formShown(f);
}

void Application::formHidden(Form& f) {
    struct Told {
        Application& a;
        Form& f;
        ~Told() { a.notifyChange(FormsChange::Hidden, &f); }
    } told{*this, f};
    if (activeForm_ != &f) return;
    Form* next = nullptr;
    for (auto it = modalStack_.rbegin(); it != modalStack_.rend() && !next; ++it)
        if (*it != &f && (*it)->visible()) next = *it;
    if (!next)
        for (auto it = forms_.rbegin(); it != forms_.rend() && !next; ++it)
            if (it->get() != &f && (*it)->visible()) next = it->get();
    activate(next);
    if (activeForm_ == &f) activeForm_ = nullptr;
}

void Application::activate(Form* f) {
    if (f == activeForm_) return;
    if (f && topModal() && f != topModal() && !f->isShownModal()) return;
    Form* old = activeForm_;
    if (old) {
        auto keepOld = old->shared_from_this();
        if (Control* c = old->activeControl()) c->dispatchMessage({c->hWnd(), wm::KillFocus, 0, 0});
        old->raise("Deactivate");
        if (activeForm_ != old) return;  // a handler activated another form
    }
    activeForm_ = f;
    if (!f) return;
    auto keep = f->shared_from_this();
    f->raise("Activate");
    if (activeForm_ != f) return;
    Control* c = f->activeControl();
    if (!c || !c->canReceiveFocus()) c = firstFocus(*f);
    f->setActiveControl(c);
    if (c) c->dispatchMessage({c->hWnd(), wm::SetFocus, 0, 0});
}

Control* Application::firstFocus(const Form& f) {
    // A clerk types at once into the window that opens: the focus goes to
    // the first box that takes a value, not to a check box or a tab strip
    // that happens to come first.
    Control* first = nullptr;
    for (Control* k : f.tabOrder()) {
        if (!k->tabStop() || !k->canReceiveFocus()) continue;
        if (k->isInputBox()) return k;
        if (!first) first = k;
    }
    return first;
}

void Application::controlGone(Control& c) {
    if (Form* f = c.form()) f->forgetControl(&c);
}

FormPtr Application::defaultInstance(std::type_index type, const std::function<FormPtr()>& create) {
    auto it = defaultInstances_.find(type);
    if (it != defaultInstances_.end()) return it->second;
    FormPtr f = create();
    defaultInstances_[type] = f;
    return f;
}

bool Application::mayOpen(Form& form) {
    if (!openGate_) return true;
    Form* from = activeForm_ && activeForm_ != &form && activeForm_->isLoaded() ? activeForm_ : nullptr;
    for (auto it = forms_.rbegin(); !from && it != forms_.rend(); ++it)
        if (it->get() != &form) from = it->get();
    if (!from || openGate_(form, *from)) return true;
    // A default instance refused is none: its next use makes a new one, which asks again.
    std::erase_if(defaultInstances_, [&form](const auto& entry) { return entry.second.get() == &form; });
    return false;
}

void Application::registerFormClass(const std::string& className, std::function<FormPtr()> create) {
    formClasses_[automation::asciiLowerCopy(className)] = {className, std::move(create)};
}

FormPtr Application::createForm(const std::string& className) {
    auto it = formClasses_.find(automation::asciiLowerCopy(className));
    if (it == formClasses_.end())
        automation::raise(automation::err::CannotCreateObject, "ui", "No form class " + className);
    return it->second.second();
}

std::vector<std::string> Application::formClassNames() const {
    std::vector<std::string> r;
    for (const auto& [k, v] : formClasses_) r.push_back(v.first);
    return r;
}

// Time.

// A timer's handler is no part of the code running when it falls due: its
// errors are trapped as a user action's are.
void Application::runDueTimers() {
    // Nothing due (within the clock's rounding): no action runs, and a front
    // end is not told of a change that did not happen.
    auto& clock = vb::Clock::instance();
    auto next = clock.nextDue();
    if (!next || next->serial - clock.now().serial > 1e-10) return;
    userAction([] { vb::Clock::instance().runDue(); });
}

void Application::advanceClock(double ms) {
    if (ms > 0) vb::Clock::instance().advance(ms / 1000.0);
    timersRan(ms > 0);
}

void Application::letTimersRun(double ms) {
    if (ms > 0) vb::Clock::instance().passForTimers(ms / 1000.0);
    timersRan(ms > 0);
}

void Application::timersRan(bool timePassed) {
    runDueTimers();
    // Timers that fell due on the way ran inside the move: whatever they
    // changed is told once (an enclosing action tells it at its end).
    if (timePassed && actionDepth_ == 0) notifyChange(FormsChange::Settled, nullptr);
}

// Dialogs.

DialogAnswer Application::askDriver(const DialogRequest& request) {
    dialogLog_.push_back(DialogRecord{request, {}, false});
    int index = static_cast<int>(dialogLog_.size()) - 1;
    int outer = openDialog_;
    openDialog_ = index;
    struct Restore {
        int& slot;
        int value;
        ~Restore() { slot = value; }
    } restore{openDialog_, outer};
    const bool box = request.kind == DialogKind::MessageBox;
    std::string what = request.title.empty()
                           ? uiText(box ? "消息框“{}”" : "对话框“{}”", {request.text})
                           : uiText(box ? "消息框“{}”（{}）" : "对话框“{}”（{}）", {request.text, request.title});
    noteToldMessage(MessageRoad::Dialog, request.text, request.title);
    if (driver_) driver_->dialogOpened(request);
    runLoop([this, index] { return dialogLog_[static_cast<size_t>(index)].answered; }, what);
    return dialogLog_[static_cast<size_t>(index)].answer;
}

void Application::answerOpenDialog(const DialogAnswer& answer) {
    DialogRecord* d = openDialog();
    if (!d) throw ScriptFailure("no dialog is open");
    d->answer = answer;
    d->answered = true;
}

void Application::addPrintout(Printout p) { printouts_.push_back(std::move(p)); }

void Application::beep() {
    ++beeps_;
    if (driver_) driver_->beeped();
}

// Windows.

int32_t Application::registerWindow(Control& c) {
    int32_t h = nextHandle_;
    nextHandle_ += 4;
    windows_[h] = &c;
    return h;
}

void Application::unregisterWindow(int32_t hWnd) { windows_.erase(hWnd); }

Control* Application::windowFromHandle(int32_t hWnd) const {
    auto it = windows_.find(hWnd);
    return it == windows_.end() ? nullptr : it->second;
}

std::string Application::typedWorkLeft() const {
    std::string told;
    for (const auto& f : forms_) {
        if (!f->guardsTypedWork()) continue;
        const Control* inHand = f->activeControl();
        if (!f->holdsTypedWork() && !(inHand && inHand->entryInHand())) continue;
        if (!told.empty()) told += "\n";
        told += uiText("“{}”中输入的数据没有保存，已经放弃。", {f->caption()});
    }
    return told;
}

void Application::noteRunEnding() {
    if (!runEnd_) runEnd_ = typedWorkLeft();
}

std::string Application::takeDroppedTypedWork() {
    const auto told = [](const std::string& lines, const std::string& line) {
        return ("\n" + lines + "\n").find("\n" + line + "\n") != std::string::npos;
    };
    std::string dropped;
    std::istringstream lines(runEnd_.value_or("") + "\n" + typedWorkLeft());
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || told(dropped, line) || told(droppedTold_, line)) continue;
        dropped += (dropped.empty() ? "" : "\n") + line;
    }
    if (!dropped.empty()) droppedTold_ += (droppedTold_.empty() ? "" : "\n") + dropped;
    return dropped;
}

void Application::reset() {
    auto forms = std::move(forms_);
    forms_.clear();
    for (auto& f : forms) f->discard();
    forms.clear();
    modalStack_.clear();
    activeForm_ = nullptr;
    keyQueue_.clear();
    posted_.clear();
    dialogLog_.clear();
    openDialog_ = -1;
    printouts_.clear();
    beeps_ = 0;
    clipboard().forgetOwnText();
    screen()->setMousePointer(vbDefault);
    screen()->setPixels(1024, 768);
    defaultInstances_.clear();
    title_.clear();
    language_ = "chs";
    dialogHost_ = std::make_shared<DriverDialogHost>();
    unhandledErrorDialog_ = nullptr;
    trapHandlers_ = false;
    actionDepth_ = 0;
    runEnd_.reset();
    droppedTold_.clear();
    // The listeners stay: a front end outlives the sessions it draws.
    notifyChange(FormsChange::Reset, nullptr);
}

}  // namespace ui
