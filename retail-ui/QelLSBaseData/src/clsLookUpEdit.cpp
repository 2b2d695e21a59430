/*
 * Keeps a text box, its button and the account record chosen through them in step. Each lookup
 * hands a text to the host's account dialog, and a confirmed choice replaces the held id, number
 * and name and is written into the box. The flag userChanged_ steers the flow: typing sets it, the
 * class's own writes clear it, and leaving the box or resolveTyped asks the dialog only while it
 * is set. The controls are held by plain pointers, so they must outlive the binding.
 */
#include "clsLookUpEdit.h"

#include "ZarVBF/XWF.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/Keyboard.h"
#include "ui/MessageHook.h"
#include "ui/TextBox.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {

std::string lookupEditText(const Variant& v) {
    return v.isEmptyOrNull() || v.isMissing() ? std::string() : v.toString();
}

// An event of the box or the button that fails (the account dialog cannot
// be created, the account set cannot be read) is shown to the user; the box
// keeps what it holds.
template <class F>
void lookupEditGuard(F&& run) {
    try {
        run();
    } catch (const automation::AutomationError&) {
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
    }
}

// Notes which control takes the focus from the box, for the handlers of
// beforeLostFocus.
class LookupEditFocusHook : public ui::MessageHook {
public:
    explicit LookupEditFocusHook(ui::Control*& target) : target_(target) {}
    void before(ui::WindowMessage& m, bool&, int64_t&) override {
        // For this message wParam is the handle of the window gaining the focus, so the target is
        // known while the box is being left. It is cleared in after, so focusTarget() has a value
        // only while the message is handled.
        if (m.msg == ui::wm::KillFocus) target_ = ui::app().windowFromHandle(static_cast<int32_t>(m.wParam));
    }
    void after(const ui::WindowMessage& m) override {
        if (m.msg == ui::wm::KillFocus) target_ = nullptr;
    }

private:
    ui::Control*& target_;
};

}  // namespace

clsLookUpEdit::~clsLookUpEdit() { release(); }

void clsLookUpEdit::release() {
    // The handlers capture this and the hook refers to focusTarget_, so both must be off the
    // controls before the object goes. A second call finds nothing left to undo.
    for (auto [control, cookie] : connections_) control->disconnect(cookie);
    connections_.clear();
    if (txtInput_ && focusHook_) txtInput_->removeMessageHook(focusHook_);
    focusHook_.reset();
    txtInput_ = nullptr;
    cmdLookUp_ = nullptr;
}

bool clsLookUpEdit::attach(ui::TextBox& ctlTtxt, ui::CommandButton& ctlCmd, const std::string& strItemClass,
                           const std::string& strItemID, const std::string& strNumber, const std::string& strName,
                           bool blnValidateNumber, bool blnDynamicText, int32_t lngShortcutkey, bool blnIsWithEvent) {
    release();
    txtInput_ = &ctlTtxt;
    cmdLookUp_ = &ctlCmd;
    itemClass_ = strItemClass;
    oldId_ = newId_ = strItemID;
    oldNumber_ = newNumber_ = strNumber;
    oldName_ = newName_ = strName;
    validateNumber_ = blnValidateNumber;
    dynamicText_ = blnDynamicText;
    shortcutKey_ = lngShortcutkey;
    settingText_ = userChanged_ = skipFocus_ = false;
    connections_.emplace_back(&ctlCmd, ctlCmd.onClick([this] { lookupEditGuard([this] { cmdLookUp_Click(); }); }));
    // Without events only the button works: nothing sets userChanged_, so a click looks up
    // newNumber_ and resolveTyped returns true at once.
    if (!blnIsWithEvent) return false;
    // A change made inside writeBox finds settingText_ set and so clears the flag: the text is
    // then no longer one waiting to be looked up.
    connections_.emplace_back(&ctlTtxt, ctlTtxt.onChange([this] { userChanged_ = !settingText_; }));
    connections_.emplace_back(&ctlTtxt, ctlTtxt.onGotFocus([this] { boxGotFocus(); }));
    connections_.emplace_back(&ctlTtxt, ctlTtxt.onKeyUp([this](int& keyCode, int) {
        if (keyCode == shortcutKey_) lookupEditGuard([this] { cmdLookUp_Click(); });
    }));
    connections_.emplace_back(&ctlTtxt, ctlTtxt.onLostFocus([this] { lookupEditGuard([this] { boxLostFocus(); }); }));
    focusHook_ = std::make_shared<LookupEditFocusHook>(focusTarget_);
    ctlTtxt.addMessageHook(focusHook_);
    return false;
}

void clsLookUpEdit::programmerSetText(const std::string& strValue) { writeBox(strValue); }

void clsLookUpEdit::writeBox(const std::string& text) {
    if (!txtInput_) return;
    settingText_ = true;
    try {
        txtInput_->setText(text);
    } catch (...) {
        // Left set after a failure, the flag would make the next typed text pass for a write of
        // this class, and leaving the box would not look it up.
        settingText_ = false;
        throw;
    }
    settingText_ = false;
}

void clsLookUpEdit::selectBoxText() { ui::SendKeys("{HOME}+{END}"); }

void clsLookUpEdit::boxGotFocus() {
    // Set by boxLostFocus after a failed lookup: the box was just wiped and the posted step
    // selects its text itself, so this one return of the focus is let pass.
    if (skipFocus_) {
        skipFocus_ = false;
        return;
    }
    // The number of the record held, unless the box holds a text typed and
    // not looked up yet.
    if (dynamicText_ && !userChanged_ && !vb::Trim(txtInput_->text()).empty()) {
        writeBox(newNumber_);
        selectBoxText();
    }
}

// The handler is asked first and can stop everything below it. After that an empty box drops the
// record held, without raising itemIdChanged_, and typed text is looked up if numbers are
// validated.
void clsLookUpEdit::boxLostFocus() {
    bool cancel = false;
    if (beforeLostFocus_) beforeLostFocus_(cancel);
    if (cancel) {
        // What the user typed stays for the button's dialog, and for the
        // save's check (resolveTyped), never replaced by the record held.
        if (dynamicText_ && !userChanged_ && !vb::Trim(txtInput_->text()).empty()) writeBox(newName_);
        return;
    }
    if (vb::Trim(txtInput_->text()).empty()) {
        newId_.clear();
        newNumber_.clear();
        newName_.clear();
        return;
    }
    if (validateNumber_ && userChanged_) {
        LookupAnswer answer = lookup(txtInput_->text());
        if (!answer.ok) {
            newId_.clear();
            newNumber_.clear();
            newName_.clear();
            skipFocus_ = true;
            writeBox("");
            // The focus goes back once the move that left the box is done.
            std::weak_ptr<automation::Object> box = txtInput_->shared_from_this();
            // The step holds the box weakly and does not touch this object, so it does nothing if
            // the box is destroyed before it runs.
            ui::app().post([box] {
                auto held = std::dynamic_pointer_cast<ui::TextBox>(box.lock());
                if (!held) return;
                try {
                    held->setFocus();
                    ui::SendKeys("{HOME}+{END}");
                } catch (...) {
                    // The box may no longer take the focus (its window closing).
                    automation::DropError(automation::Dropped::Look);
                }
            });
            return;
        }
        take(answer);
        userChanged_ = false;
    }
    if (dynamicText_) writeBox(newName_);
}

void clsLookUpEdit::cmdLookUp_Click() {
    const bool typed = userChanged_ && txtInput_ && !vb::Trim(txtInput_->text()).empty();
    LookupAnswer answer = lookup(typed ? txtInput_->text() : newNumber_);
    if (!answer.ok) return;
    take(answer);
    userChanged_ = false;
}

bool clsLookUpEdit::resolveTyped() {
    if (!txtInput_ || !userChanged_) return true;
    if (vb::Trim(txtInput_->text()).empty()) {
        newId_.clear();
        newNumber_.clear();
        newName_.clear();
        userChanged_ = false;
        return true;
    }
    LookupAnswer answer = lookup(txtInput_->text());
    // Unlike leaving the box, a failed lookup here wipes nothing, and userChanged_ stays set, so
    // the next call asks again.
    if (!answer.ok) return false;
    take(answer);
    userChanged_ = false;
    if (dynamicText_) writeBox(newName_);
    return true;
}

void clsLookUpEdit::take(const LookupAnswer& answer) {
    newId_ = answer.id;
    newNumber_ = answer.number;
    newName_ = answer.name;
    writeBox(newNumber_);
    // Compared with the id given to attach, not with the last choice: attached to 5, choosing 7
    // twice raises the event twice, and going back to 5 raises none.
    if (newId_ != oldId_ && itemIdChanged_) itemIdChanged_();
}

clsLookUpEdit::LookupAnswer clsLookUpEdit::lookup(const std::string& text) {
    // The early returns hand back ok as false: no result, a dialog not confirmed, nothing picked,
    // or a pick without a Properties dictionary. Errors of the call pass through to the caller.
    LookupAnswer answer;
    auto filter = lumo::Dictionary::create();
    filter->setItem("FFilter", Variant(text));
    Variant options(filter);
    auto view = host::ProxyGlobal::instance()->createInstance("ZarCorvGLView.GLView");
    Variant result = view->call("AccountLookup", "", Variant::missing(), automation::byRef(options));
    if (!result.isObject() || result.isNothing()) return answer;
    auto& chosen = automation::objectOf(result);
    if (!chosen.get("ReturnOK").toBool()) return answer;
    Variant picked = chosen.get("ReturnObject");
    if (!picked.isObject() || picked.isNothing()) return answer;
    auto properties =
        std::dynamic_pointer_cast<lumo::Dictionary>(automation::objectOf(picked).get("Properties").toObject());
    if (!properties) return answer;
    answer.ok = true;
    // A field that is absent or null becomes an empty string, so ok alone does not promise an id.
    answer.id = lookupEditText(properties->getValue("FAccountID", Variant("")));
    answer.number = lookupEditText(properties->getValue("FNumber", Variant("")));
    answer.name = lookupEditText(properties->getValue("FName", Variant("")));
    return answer;
}

}  // namespace QelLSBaseData
