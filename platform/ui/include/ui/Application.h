#pragma once
// The forms runtime of the user-interface thread: loaded forms, the active
// form and the focus, keyboard input, the modal loops fed by the driver, the
// dialog host, timers on the clock, pending work, window handles and
// printouts. One instance per process (app()); tests reset it through
// ui::Session.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "ui/Dialogs.h"
#include "ui/Driver.h"
#include "ui/Form.h"
#include "ui/Keyboard.h"
#include "ui/Printing.h"

namespace ui {

// A failure of the driver's script: an expectation that did not hold, a
// command that cannot run, a dialog nobody answers. It is not an automation
// error but a stop of the session, so no error handler swallows it.
class ScriptFailure : public automation::SessionStop {
public:
    using automation::SessionStop::SessionStop;
};

// The driver has no more input (the terminal was closed): unwinds every
// modal loop and passes every error handler.
class InputEnded : public automation::SessionStop {
public:
    InputEnded() : automation::SessionStop("input ended") {}
};

// What the runtime tells a front end that draws the forms (a window
// system): it repaints from the model when told, instead of looking for
// changes. The form is null for Settled and Reset.
enum class FormsChange {
    Shown,     // a form was shown or came to the top
    Hidden,    // a form was hidden
    Unloaded,  // a form was unloaded (its window goes)
    Settled,   // a user action, posted work or a due timer has run: what the forms show may have changed
    Reset,     // the runtime forgot every form
};
using FormsChangeListener = std::function<void(FormsChange, Form*)>;

class Application {
public:
    static Application& instance();

    // Forms that are loaded, in the order they were loaded (VB's Forms).
    std::vector<FormPtr> forms() const;
    // The active form: the top modal form, else the form shown or activated last.
    Form* activeForm() const { return activeForm_; }
    // The control that has the focus (on the active form).
    Control* focusedControl() const;
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    // The language of the person at the screen: "chs" (the default), "cht"
    // or "en". The host program sets it from its own setting; a front end
    // captions what it draws itself (a message box's buttons, a file
    // dialog's labels) in it. Forgotten on reset.
    const std::string& language() const { return language_; }
    void setLanguage(std::string l) { language_ = std::move(l); }

    // Driver.
    Driver* driver() const { return driver_; }
    // A new driver is a new run: what the last one dropped was said.
    void setDriver(Driver* d) {
        driver_ = d;
        if (!d) return;
        runEnd_.reset();
        droppedTold_.clear();
    }
    // Runs the driver until `done` holds; ScriptFailure naming `what` when the
    // driver runs out first.
    void runLoop(const std::function<bool()>& done, const std::string& what);

    // What the user does (a command of the driver, a key, a click of the
    // graphical front end) runs through userAction. An error that the event
    // handler it fires does not handle is shown in the error dialog instead
    // of ending the program, and the form stays open for the user to try
    // again; so are errors of timers and posted work. Errors raised by an
    // event that form code causes (setting Text fires Change) go back to
    // that code, as VB passes them up the calls. Stops of the driver
    // (ScriptFailure, InputEnded) pass. Errors of the action itself, before
    // any handler runs (a hidden control cannot be clicked), reach the caller.
    void userAction(const std::function<void()>& action);
    // Listeners of changes (FormsChange): told after the change, in the
    // order added. A listener draws; it runs no form code and throws nothing.
    int addChangeListener(FormsChangeListener listener);
    void removeChangeListener(int cookie);
    // Runs an event's handlers: at the first handler of a user action, under
    // the trap above.
    void dispatchEvent(const std::function<void()>& handlers);
    // The error dialog for errors no handler took. The default is a critical
    // message box through the dialog host: the description, with the error's
    // number and source as its detail. The host program may show its own.
    void setUnhandledErrorDialog(std::function<void(const automation::ErrorState&)> show);
    void showUnhandledError(const automation::ErrorState& error);

    // Keyboard: one stroke from the user to the focused control (or form).
    void pressKey(const KeyStroke& stroke);
    // One stroke delivered now, without working off the queue (SendKeys with Wait).
    void deliverKey(const KeyStroke& stroke);
    void queueKeys(const std::vector<KeyStroke>& strokes);
    // The form whose KeyPreview sees the key being delivered to `receiver`,
    // asked by the receiver's own procedure (after the hooks on its window,
    // as a window procedure raises the form's key events: a popup list
    // hooked to a box takes its keys before the form does); nothing when
    // none, or once asked. The stroke's key code comes back through `args`.
    Form* takeKeyPreview(const Control& receiver);
    void processQueuedKeys();
    // How many strokes went to a password box (Control::holdsSecret) so far:
    // what a script's line typed into one stays its secret even where the
    // line's later keys took the focus out of it again.
    uint64_t strokesIntoPasswordBoxes() const { return strokesIntoPasswordBoxes_; }
    // Characters typed into `receiver` (a paste, Control::userPaste): each
    // goes the way a typed character goes, through the hooks on its window
    // and the form's KeyPreview (KeyPress), without key-down or key-up
    // events; a line break is typed as Enter. It stops where the focus
    // leaves the receiver.
    void typeCharacters(Control& receiver, std::string_view text);
    // DoEvents: queued keys, posted work and due timers.
    void doEvents();
    void post(std::function<void()> work);

    // Focus. `setFocus` follows VB: Validate of the control losing the focus
    // (when the new one causes validation) may cancel the move.
    bool setFocus(Control& target);
    // Tab / Shift+Tab on the active form.
    bool moveFocus(bool forward);
    // Where the focus goes on a form that has none to go back to (its
    // first activation, unless its code gave the focus to a control): the
    // first input box in tab order that can take it (Control::isInputBox),
    // else the first tab stop that can; nullptr when none can.
    static Control* firstFocus(const Form& f);

    // Time: timers run on the process's clock (vb::Clock). A test's fixture
    // moves the clock on with advanceClock (dates and timers alike), firing
    // each timer when it falls due; letTimersRun (the script's "wait") lets
    // the time pass for the timers only, so that nothing typed dates an
    // operation ahead. Under real time DoEvents and the loops run what is due.
    void advanceClock(double milliseconds);
    void letTimersRun(double milliseconds);
    void runDueTimers();

    // Dialogs.
    DialogHost& dialogHost() const { return *dialogHost_; }
    void setDialogHost(std::shared_ptr<DialogHost> h) { dialogHost_ = std::move(h); }
    std::vector<DialogRecord>& dialogLog() { return dialogLog_; }
    // The dialog waiting for an answer from the driver, or nullptr.
    DialogRecord* openDialog() { return openDialog_ >= 0 ? &dialogLog_[static_cast<size_t>(openDialog_)] : nullptr; }
    // Records the dialog and runs the driver until it answers it.
    DialogAnswer askDriver(const DialogRequest& request);
    void answerOpenDialog(const DialogAnswer& answer);

    // VB's Beep: there is no speaker; each beep is counted and told to the driver.
    void beep();
    int beepCount() const { return beeps_; }

    // Printouts.
    std::vector<Printout>& printouts() { return printouts_; }
    void addPrintout(Printout p);

    // Window handles.
    int32_t registerWindow(Control& c);
    void unregisterWindow(int32_t hWnd);
    Control* windowFromHandle(int32_t hWnd) const;

    // Windows opened from another. The gate is asked before a form loads
    // while another form is loaded (`from`: the active form, else the form
    // loaded last): the host answers from its table of the roads between
    // windows and the right each needs, telling a refusal itself. A form it
    // refuses opens nothing. Without a gate every form opens; the gate
    // outlives reset().
    using OpenGate = std::function<bool(Form& opening, Form& from)>;
    void setOpenGate(OpenGate gate) { openGate_ = std::move(gate); }
    bool mayOpen(Form& form);

    // Default instances: the form used by its class name. A form that is
    // unloaded stops being the default instance; the next use makes a new one.
    FormPtr defaultInstance(std::type_index type, const std::function<FormPtr()>& create);
    // Form classes creatable by name (the script's "open" command, late-bound callers).
    void registerFormClass(const std::string& className, std::function<FormPtr()> create);
    FormPtr createForm(const std::string& className);
    std::vector<std::string> formClassNames() const;

    // Called by forms.
    void formLoaded(const FormPtr& f);
    void formUnloaded(Form& f);
    void formShown(Form& f);
    void formHidden(Form& f);
    void activate(Form* f);
    void runModal(Form& f);
    void controlGone(Control& c);

    // What a run that ends without asking (the end of the input, a stop)
    // drops of the values typed and not saved (ui/TypedWork.h): a sentence
    // for each window that holds them, an entry in hand where the focus is
    // counted, in the person's language; empty when none. Runs no events.
    std::string typedWorkLeft() const;
    // Where a run finds it must end (its input ended, a stop was asked),
    // before anything unwinds and closes a window: what typedWorkLeft() says
    // now is kept (the first time) for takeDroppedTypedWork().
    void noteRunEnding();
    // What the run that ended dropped and nobody was told yet: what was
    // noted where it ended (a window its unwinding closed since) and what
    // typedWorkLeft() says now (a window whose save was on then, its rows its
    // own, and failed since), each window once; what it answers counts as
    // told, so that the roads that say it as the run ends say it once.
    std::string takeDroppedTypedWork();
    // Forgets every form, dialog, timer, queued key and beep (no events run);
    // the screen's mouse pointer and size go back to the defaults.
    void reset();

private:
    Application();
    // After a modal form's loop: the form that it covered becomes active.
    void activateAfterModal(Form& closed);
    Form* topModal() const;

    std::vector<FormPtr> forms_;
    std::vector<Form*> modalStack_;
    Form* activeForm_ = nullptr;
    std::string title_;
    std::string language_ = "chs";
    Driver* driver_ = nullptr;
    std::optional<std::string> runEnd_;  // noteRunEnding()
    std::string droppedTold_;            // takeDroppedTypedWork(), a line each
    std::deque<KeyStroke> keyQueue_;
    bool processingKeys_ = false;
    uint64_t strokesIntoPasswordBoxes_ = 0;
    const Control* keyPreviewFor_ = nullptr;  // the receiver of the key being delivered, while its form previews it
    std::deque<std::function<void()>> posted_;
    std::shared_ptr<DialogHost> dialogHost_;
    std::vector<DialogRecord> dialogLog_;
    int openDialog_ = -1;
    std::vector<Printout> printouts_;
    int beeps_ = 0;
    std::map<int32_t, Control*> windows_;
    int32_t nextHandle_ = 0x1000;
    std::map<std::type_index, FormPtr> defaultInstances_;
    std::map<std::string, std::pair<std::string, std::function<FormPtr()>>> formClasses_;
    bool trapHandlers_ = false;  // the next event dispatch is the first of a user action
    int actionDepth_ = 0;        // user actions running (nested ones included)
    std::vector<std::pair<int, FormsChangeListener>> changeListeners_;
    int nextListenerCookie_ = 1;
    void notifyChange(FormsChange change, Form* form);
    void timersRan(bool timePassed);
    std::function<void(const automation::ErrorState&)> unhandledErrorDialog_;
    OpenGate openGate_;
};

inline Application& app() { return Application::instance(); }

// VB's DoEvents.
inline void DoEvents() { app().doEvents(); }

// VB's Beep.
inline void Beep() { app().beep(); }

// The default instance of a form class (VB's use of a form by its name).
template <class T>
std::shared_ptr<T> defaultInstance() {
    return std::static_pointer_cast<T>(
        app().defaultInstance(std::type_index(typeid(T)), [] { return FormPtr(std::make_shared<T>()); }));
}

}  // namespace ui
