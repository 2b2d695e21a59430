/*
 * Implements a window that owns its controls and takes them through loading, showing, layout and
 * unloading. show loads the form if needed, places it once per load and then runs it modally or
 * makes it visible; unload asks about unsaved typing, raises the two events that can refuse, and
 * then hides the form and releases its loaded state. Event handlers may unload the form or change
 * its controls, so loaded_ is tested again after them and loops that call out run over copies.
 * Late-bound calls reach the form's own members first and then its controls by name.
 */
#include "ui/Form.h"

#include <algorithm>

#include "automation/CaseInsensitive.h"
#include "automation/ClassInfo.h"
#include "ui/Application.h"
#include "ui/CommandButton.h"
#include "ui/ControlArrayObject.h"
#include "ui/ControlsCollection.h"
#include "ui/Dialogs.h"
#include "ui/Screen.h"
#include "ui/Texts.h"

namespace ui {

using automation::ClassBuilder;
using automation::ClassInfo;
using automation::iequals;

namespace {
// Late-bound ids of the form's controls, above those of its members.
constexpr automation::DispId ControlIdBase = 0x10000;
}  // namespace

Form::Form(std::string className) : Control(std::move(className)) {
    // A form is a control whose form is itself. It starts hidden, out of the tab order, and
    // captioned with its class name.
    form_ = this;
    name_ = typeName_;
    visible_ = false;
    tabStop_ = false;
    width_ = 4800;
    height_ = 3600;
    backColor_ = vbButtonFace;
    foreColor_ = vbButtonText;
    caption_ = name_;
}

Form::~Form() {
    // The collection and the controls are shared and may outlive the form, so their ties back to
    // it are cut before the list is emptied.
    if (collection_) collection_->detach();
    for (auto& c : controls_) {
        c->form_ = nullptr;
        c->container_ = nullptr;
    }
    defaultButton_ = nullptr;
    cancelButton_ = nullptr;
    activeControl_ = nullptr;
    controls_.clear();
}

void Form::adopt(const ControlPtr& c, std::string name, int index) {
    // Name and index together are unique. A name is also either a single control or an array: a
    // "Text1" without index cannot join "Text1"(0).
    if (findControl(name, index))
        automation::raise(360, typeName_,
                          "Object already loaded: " + name + (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
    for (const auto& other : controls_)
        if (iequals(other->name(), name) && (other->index() >= 0) != (index >= 0))
            automation::raise(343, typeName_, "Object not an array: " + name);
    c->name_ = std::move(name);
    c->index_ = index;
    c->form_ = this;
    c->tabIndex_ = static_cast<int>(controls_.size());
    controls_.push_back(c);
    // Handlers given to connectArray earlier also cover elements added later.
    if (index >= 0)
        for (const auto& h : arrayHandlers_)
            if (iequals(h.arrayName, c->name_)) connectArrayHandler(*c, h);
    // A control added after loading gets the call that load gave the others.
    if (loaded_) c->formLoaded();
}

void Form::removeControl(Control& c) {
    auto it = std::find_if(controls_.begin(), controls_.end(), [&](const ControlPtr& p) { return p.get() == &c; });
    if (it == controls_.end()) return;
    // Keeps the control alive past the erase, since c is still needed until the end. The focus
    // moves away first, while the control still belongs to the form.
    ControlPtr keep = *it;
    if (keep->hasFocus()) app().moveFocus(true);
    forgetControl(&c);
    // Controls inside the removed one stay on the form, without a container.
    for (auto& other : controls_)
        if (other->container_ == &c) other->container_ = nullptr;
    controls_.erase(it);
    keep->form_ = nullptr;
    // Closes the gap: indexes 0, 1, 3 become 0, 1, 2. adopt relies on this when it uses the list's
    // size as the next index.
    int n = 0;
    for (Control* o : tabOrder()) o->tabIndex_ = n++;
}

// Held weakly, so a control that has been destroyed or has left this form reads as null.
Control* Form::unvalidated() const {
    auto c = unvalidated_.lock();
    auto* control = dynamic_cast<Control*>(c.get());
    return control && control->form() == this ? control : nullptr;
}

void Form::setUnvalidated(Control* c) { unvalidated_ = c ? c->weak_from_this() : std::weak_ptr<automation::Object>(); }

// Clears every reference that could still lead to a control that is going away.
void Form::forgetControl(Control* c) {
    if (unvalidated() == c) unvalidated_.reset();
    if (activeControl_ == c) activeControl_ = nullptr;
    if (defaultButton_ == c) defaultButton_ = nullptr;
    if (cancelButton_ == c) cancelButton_ = nullptr;
}

Control* Form::findControl(std::string_view name, int index) const {
    for (const auto& c : controls_)
        if (c->index() == index && iequals(c->name(), name)) return c.get();
    return nullptr;
}

bool Form::hasControlNamed(std::string_view name) const {
    for (const auto& c : controls_)
        if (iequals(c->name(), name)) return true;
    return false;
}

Control& Form::control(std::string_view name, int index) const {
    if (Control* c = findControl(name, index)) return *c;
    // The errors run from general to specific: no such name, a single control asked for by index
    // or an array without one, and last a missing element.
    if (!hasControlNamed(name))
        automation::raise(uierr::ControlNotFound, typeName_, "Control '" + std::string(name) + "' not found");
    if (index < 0) automation::raise(343, typeName_, "Object not an array: " + std::string(name));
    automation::raise(uierr::ControlArrayElementMissing, typeName_,
                      "Control array element '" + std::to_string(index) + "' doesn't exist: " + std::string(name));
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> r;
    for (const auto& c : controls_) r.push_back(c.get());
    // Stable, so controls with equal indexes keep the order in which they were added.
    std::stable_sort(r.begin(), r.end(), [](Control* a, Control* b) { return a->tabIndex_ < b->tabIndex_; });
    return r;
}

void Form::putFirstInTabOrder(const std::vector<Control*>& first) {
    int at = 0;
    for (Control* c : first) c->setTabIndex(at++);
}

void Form::renumberTabIndexes(Control& moved, int newIndex) {
    auto order = tabOrder();
    order.erase(std::remove(order.begin(), order.end(), &moved), order.end());
    // Clamped after the moved control is taken out, so a too large index means last. Moving C to 0
    // in A, B, C gives C 0, A 1, B 2.
    newIndex = std::clamp(newIndex, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + newIndex, &moved);
    int n = 0;
    for (Control* c : order) c->tabIndex_ = n++;
}

std::vector<Control*> Form::controlsAnswering(char32_t key) const {
    std::vector<Control*> answering;
    for (Control* c : tabOrder())
        if (c->effectivelyVisible() && c->effectivelyEnabled() && c->answersAccessKey(key)) answering.push_back(c);
    return answering;
}

bool Form::pressAccessKey(char32_t key) {
    const std::vector<Control*> answering = controlsAnswering(key);
    if (answering.empty()) return false;
    // Only a lone match is handed the key itself; with several, the press just moves the focus.
    if (answering.size() == 1) {
        answering.front()->userAccessKey(key);
        return true;
    }
    // The same key marked twice: each press moves the focus on to the next.
    Control* focused = activeControl();
    size_t next = 0;
    // With A, B, C answering and the focus on B, next becomes 2, which is C; from C it wraps to A.
    // If none of them has the focus, the first is taken.
    for (size_t i = 0; i < answering.size(); ++i)
        if (answering[i]->accessKeyTarget() == focused) next = (i + 1) % answering.size();
    if (Control* target = answering[next]->accessKeyTarget(); target && !target->hasFocus()) target->setFocus();
    return true;
}

std::shared_ptr<ControlsCollection> Form::controlsCollection() {
    // Made on first use and then kept, so each caller shares one collection.
    if (!collection_) collection_ = std::make_shared<ControlsCollection>(*this);
    return collection_;
}

void Form::setDefaultButton(CommandButton* b) {
    // At most one button is the default. The old one loses its flag, unless it is the button being
    // set again.
    if (defaultButton_ && defaultButton_ != b) defaultButton_->clearDefaultFlag();
    defaultButton_ = b;
}

void Form::setCancelButton(CommandButton* b) {
    if (cancelButton_ && cancelButton_ != b) cancelButton_->clearCancelFlag();
    cancelButton_ = b;
}

// Showing.

void Form::load() {
    // A refusal is remembered, so a second load neither asks mayOpen again nor raises Load.
    if (loaded_ || refusedToOpen_) return;
    auto self = std::static_pointer_cast<Form>(shared_from_this());
    if (!app().mayOpen(*this)) {
        refusedToOpen_ = true;
        return;
    }
    // Set before Load is raised, so a handler that calls load or show does not start the loading
    // over.
    loaded_ = true;
    placedSinceLoad_ = false;
    app().formLoaded(self);
    // Runs over a copy, because a control's formLoaded may change the list.
    for (auto& c : std::vector<ControlPtr>(controls_)) c->formLoaded();
    raise("Load");
    if (loaded_) resized();
}

void Form::show(int modal) {
    auto self = std::static_pointer_cast<Form>(shared_from_this());
    // A form already visible cannot become modal; showing it modeless again just activates it.
    if (modal && (isShownModal() || visible_))
        automation::raise(uierr::FormAlreadyShown, typeName_, "Form already displayed; can't show modally");
    // Resets opening_ on every way out, the early return and a raised error included.
    struct Opening {
        bool& opening;
        ~Opening() { opening = false; }
    } opening{opening_};
    opening_ = !visible_;
    load();
    if (!loaded_) return;  // unloaded itself while loading
    // Once per load: hiding and showing again leaves the form where it is.
    if (!placedSinceLoad_) placeAtStartUp();
    if (modal) app().runModal(*this);
    else makeShown();
}

void Form::placeAtStartUp() {
    placedSinceLoad_ = true;
    const Form* owner = app().activeForm();
    // Centred on the active form: an owner at left 1000 and 9000 wide puts a 4800 wide form at
    // 1000 + 4200 / 2 = 3100. Without a visible owner other than itself, the screen is used, never
    // at a negative position.
    if (startUpPosition_ == vbStartUpOwner && owner && owner != this && owner->visible())
        return move(owner->left() + (owner->width() - width()) / 2, owner->top() + (owner->height() - height()) / 2);
    if (startUpPosition_ == vbStartUpOwner || startUpPosition_ == vbStartUpScreen)
        move(std::max(0, (screen()->width() - width()) / 2), std::max(0, (screen()->height() - height()) / 2));
}

void Form::makeShown() {
    if (!visible_) {
        visible_ = true;
        app().formShown(*this);
    } else {
        app().activate(this);
    }
    opening_ = false;
}

void Form::hide() {
    if (!visible_) return;
    // Holds the form while the application deals with the hiding, which may drop other references
    // to it.
    auto self = shared_from_this();
    visible_ = false;
    app().formHidden(*this);
}

void Form::setVisible(bool v) {
    if (v) show(vbModeless);
    else hide();
}

// Returns whether the form is unloaded at the end, so a form that was not loaded counts as
// success.
bool Form::unload(int mode) {
    if (!loaded_) return true;
    auto self = std::static_pointer_cast<Form>(shared_from_this());
    if (!mayDropTypedWork()) return false;
    if (!loaded_) return true;  // the save closed the window itself
    Variant q[] = {Variant(static_cast<int16_t>(0)), Variant(static_cast<int16_t>(mode))};
    raise("QueryUnload", q);
    // A nonzero first argument refuses. If a handler unloaded the form itself, the answer is still
    // true, since !loaded_ then holds.
    if (q[0].toLong() != 0 || !loaded_) return !loaded_;
    Variant u[] = {Variant(static_cast<int16_t>(0))};
    raise("Unload", u);
    if (u[0].toLong() != 0 || !loaded_) return !loaded_;
    // Hidden while still loaded; the controls and the application hear of the unloading after
    // that.
    hide();
    loaded_ = false;
    for (auto& c : std::vector<ControlPtr>(controls_)) c->formUnloaded();
    activeControl_ = nullptr;
    app().formUnloaded(*this);
    return true;
}

void Form::guardTypedWork(TypedWorkRule rule) { typedWork_ = std::move(rule); }

bool Form::mayDropTypedWork() {
    // An unload that comes while the question is open passes without a second question.
    if (!loaded_ || askingTypedWork_ || !typedWork_.holds) return true;
    // What is being typed where the focus is counts as typed: a road that
    // takes no focus (the close box, q) finishes that entry first, as the
    // focus leaving it would (a grid cell's edit is kept).
    if (activeControl_) activeControl_->finishInput();
    if (!loaded_ || !typedWork_.holds()) return true;
    // The rule may be given again while it runs (a save that reopens the record).
    const TypedWorkRule rule = typedWork_;
    askingTypedWork_ = true;
    struct Asked {
        bool& asking;
        ~Asked() { asking = false; }
    } asked{askingTypedWork_};
    const std::string question = rule.question.empty() ? uiText("数据已经修改，是否保存？") : rule.question;
    const std::string title = rule.title.empty() ? uiText("信息提示") : rule.title;
    const int answer = MsgBox(question, vbYesNoCancel | vbQuestion, title);
    // No drops the work and lets the form close. Anything but Yes or No keeps it open; Yes lets it
    // close only if the save succeeds and nothing is left unsaved.
    if (answer == vbNo) {
        if (rule.drop) rule.drop();
        return true;
    }
    if (answer != vbYes) return false;
    // A save refused or failed has told why; the window stays with what was typed.
    return rule.save && rule.save() && !rule.holds();
}

void Form::discard() {
    // Drops the state without raising events, asking about typed work or telling the application,
    // unlike unload.
    loaded_ = false;
    visible_ = false;
    modalDepth_ = 0;
    activeControl_ = nullptr;
}

void Form::setWindowState(int v) {
    windowState_ = v;
    resized();
}

double Form::twipsPerUnitAcross() const {
    // An inner width of 4800 over 240 units gives 20 twips per unit; with no scale set, a unit is
    // one twip.
    return scaleUnitsAcross_ > 0 ? static_cast<double>(innerWidth()) / scaleUnitsAcross_ : 1.0;
}

void Form::setWidth(int v) {
    bool changed = v != width_;
    width_ = v;
    // Resize is raised only for a real change on a loaded form; before that, load raises it once
    // at its end.
    if (changed && loaded_) resized();
}

void Form::setHeight(int v) {
    bool changed = v != height_;
    height_ = v;
    if (changed && loaded_) resized();
}

void Form::setClientArea(int width, int height) {
    designedWidth_ = std::max(1, width);
    designedHeight_ = std::max(1, height);
    resizeClient(designedWidth_, designedHeight_);
}

void Form::resizeClient(int width, int height) {
    // The frame is added to the client size: a client width of 4680 makes the form 4800 wide.
    const bool changed = width + 120 != width_ || height + frameHeight() != height_;
    width_ = width + 120;
    height_ = height + frameHeight();
    if (changed && loaded_) resized();
}

void Form::resized() {
    // Docked controls are placed first, so a Resize handler sees their final places.
    arrangeAligned();
    raise("Resize");
}

void Form::arrangeAligned() {
    // Top and bottom controls take the full width first, then left and right ones share the height
    // between them. With 3000 of height, a 400 top bar and a 300 bottom bar, a left control starts
    // at 400 and is 2300 high. Controls on the same edge stack inwards in the order they were
    // added.
    int top = 0, bottom = scaleHeight(), left = 0, right = scaleWidth();
    for (const auto& c : controls_) {
        if (c->container() || !c->visible()) continue;
        switch (c->align()) {
            case vbAlignTop:
                c->move(0, top, scaleWidth(), c->height());
                top += c->height();
                break;
            case vbAlignBottom:
                bottom -= c->height();
                c->move(0, bottom, scaleWidth(), c->height());
                break;
            default: break;
        }
    }
    for (const auto& c : controls_) {
        if (c->container() || !c->visible()) continue;
        if (c->align() == vbAlignLeft) {
            c->move(left, top, c->width(), std::max(0, bottom - top));
            left += c->width();
        } else if (c->align() == vbAlignRight) {
            right -= c->width();
            c->move(right, top, c->width(), std::max(0, bottom - top));
        }
    }
}

// Events.

int Form::onLoad(automation::Callback<void()> h) {
    return on("Load", [h = std::move(h)](std::span<Variant>) { h(); });
}
int Form::onActivate(automation::Callback<void()> h) {
    return on("Activate", [h = std::move(h)](std::span<Variant>) { h(); });
}
int Form::onDeactivate(automation::Callback<void()> h) {
    return on("Deactivate", [h = std::move(h)](std::span<Variant>) { h(); });
}
int Form::onResize(automation::Callback<void()> h) {
    return on("Resize", [h = std::move(h)](std::span<Variant>) { h(); });
}
int Form::onQueryUnload(automation::Callback<void(bool&, int)> h) {
    return on("QueryUnload", [h = std::move(h)](std::span<Variant> a) {
        // The handler works on a bool that is copied from the first argument and written back,
        // where unload reads it. Several handlers thus see each other's answer.
        bool cancel = a[0].toLong() != 0;
        h(cancel, a[1].toLong());
        a[0] = Variant(static_cast<int16_t>(cancel ? 1 : 0));
    });
}
int Form::onUnload(automation::Callback<void(bool&)> h) {
    return on("Unload", [h = std::move(h)](std::span<Variant> a) {
        bool cancel = a[0].toLong() != 0;
        h(cancel);
        a[0] = Variant(static_cast<int16_t>(cancel ? 1 : 0));
    });
}

int Form::connectArray(const std::string& name, std::string event,
                       automation::Callback<void(int, std::span<Variant>)> handler) {
    // Connects the elements that exist now and keeps the handler for those adopt adds later. The
    // cookie comes from the form's own counter, not from the elements' connections.
    ArrayHandler h{name, std::move(event), std::move(handler), nextArrayCookie_++};
    for (auto& c : controls_)
        if (c->index() >= 0 && iequals(c->name(), name)) connectArrayHandler(*c, h);
    arrayHandlers_.push_back(std::move(h));
    return arrayHandlers_.back().cookie;
}

void Form::connectArrayHandler(Control& element, const ArrayHandler& h) {
    Control* e = &element;
    auto fn = h.handler;
    element.events().connect(h.event, [e, fn](std::span<Variant> a) {
        // An array element's event carries its index first; the handler gets that as a number and
        // the other arguments as the rest.
        if (a.empty()) return;
        fn(a[0].toLong(), a.subspan(1));
    });
    (void)e;
}

// Late binding.

const ClassInfo& Form::formMembers() {
    // Built once on the first call and shared by all forms.
    static const ClassInfo info = [] {
        ClassInfo i("Form");
        i.inherit(Control::commonMembers());
        ClassBuilder<Form> c(i);
        c.raw("Controls", 0, 0, [](Form& f, std::span<Variant>) { return Variant(f.controlsCollection()); });
        i.setDefault(i.idOfName("Controls"));
        c.property("Caption", &Form::caption, &Form::setCaption);
        c.property("KeyPreview", &Form::keyPreview, &Form::setKeyPreview);
        c.property("WindowState", &Form::windowState, &Form::setWindowState);
        c.property("ScaleWidth", &Form::scaleWidth, &Form::setScaleWidth);
        c.property("ScaleHeight", &Form::scaleHeight);
        c.property("MousePointer", &Form::mousePointer, &Form::setMousePointer);
        c.property("StartUpPosition", &Form::startUpPosition, &Form::setStartUpPosition);
        c.raw("Show", 0, 2, [](Form& f, std::span<Variant> a) {
            // Without an argument, or with it left out, Show is modeless.
            f.show(!a.empty() && !a[0].isMissing() ? a[0].toLong() : vbModeless);
            return Variant();
        });
        c.method("Hide", &Form::hide);
        c.raw("ActiveControl", 0, 0, [](Form& f, std::span<Variant>) {
            if (!f.activeControl()) automation::raise(91);
            return Variant(f.activeControl()->shared_from_this());
        });
        return i;
    }();
    return info;
}

const ClassInfo& Form::classInfo() const { return formMembers(); }

automation::DispId Form::idOfName(std::string_view name) const {
    // The form's own members win over a control of the same name.
    auto id = classInfo().idOfName(name);
    if (id != automation::DispIdUnknown) return id;
    // A control's id is its place in the list, so it holds only until a control before it is
    // removed. For an array, the first element found stands for the whole name.
    for (size_t k = 0; k < controls_.size(); ++k)
        if (iequals(controls_[k]->name(), name)) return ControlIdBase + static_cast<automation::DispId>(k);
    return automation::DispIdUnknown;
}

Variant Form::invoke(automation::DispId id, automation::CallType type, std::span<Variant> args) {
    if (id < ControlIdBase) return Control::invoke(id, type, args);
    size_t k = static_cast<size_t>(id - ControlIdBase);
    if (k >= controls_.size()) automation::raise(automation::err::MemberNotSupported, typeName_);
    Control& first = *controls_[k];
    bool put = type == automation::CallType::Let || type == automation::CallType::Set;
    // In an assignment the last argument is the new value, not an index.
    size_t indexArgs = put ? args.size() - 1 : args.size();
    Control* target = &first;
    std::span<Variant> rest = args;
    if (first.index() >= 0) {
        if (indexArgs == 0) {
            if (put) automation::raise(automation::err::MemberNotSupported, typeName_);
            return Variant(std::make_shared<ControlArrayObject>(*this, first.name()));
        }
        // For Text1(2) = "x" the arguments are 2 and "x": element 2 becomes the target and "x"
        // alone is passed on.
        target = &control(first.name(), args[0].toLong());
        rest = args.subspan(1);
    }
    // Reading a name without further arguments gives the control itself; everything else goes to
    // its default member.
    if (rest.empty() && !put) return Variant(target->shared_from_this());
    return target->invoke(automation::DispIdValue, put ? type : automation::CallType::Get, rest);
}

}  // namespace ui
