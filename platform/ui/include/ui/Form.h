#pragma once
// A form: a window holding controls. Form code is a class derived from Form
// that holds its controls as typed members and wires their events with
// lambdas in its constructor:
//
//   class frmEditor : public ui::Form {
//   public:
//       frmEditor() : Form("frmEditor") {
//           setCaption("Editor");
//           cmdOK.setDefault(true);
//           cmdOK.onClick([this] { save(); });
//           onQueryUnload([this](bool& cancel, int mode) { ... });
//       }
//       ui::TextBox& txtName = add<ui::TextBox>("txtName");
//       ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
//       ui::ControlArray<ui::CommandButton> cmdStatus = array<ui::CommandButton>("cmdStatus");
//   };
//   auto f = std::make_shared<frmEditor>();   // forms live in shared_ptr
//   f->show(ui::vbModal);
//
// Lifecycle as in VB: Load on first show (or load()), Activate/Deactivate as
// the active form changes, QueryUnload(Cancel, UnloadMode) and Unload(Cancel)
// before unloading; Show vbModal returns when the form is hidden or unloaded.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Callback.h"
#include "ui/Control.h"
#include "ui/TypedWork.h"

namespace ui {

class CommandButton;
class ControlsCollection;
template <class T>
class ControlArray;

class Form : public Control {
public:
    explicit Form(std::string className);
    ~Form() override;

    const automation::ClassInfo& classInfo() const override;
    static const automation::ClassInfo& formMembers();
    automation::DispId idOfName(std::string_view name) const override;
    Variant invoke(automation::DispId id, automation::CallType type, std::span<Variant> args) override;

    // Controls. `index` >= 0 makes the control an element of a control array.
    template <class T>
    T& add(std::string name, int index = -1) {
        auto c = std::make_shared<T>();
        adopt(c, std::move(name), index);
        return *c;
    }
    template <class T>
    ControlArray<T> array(std::string name) {
        return ControlArray<T>(*this, std::move(name));
    }
    void adopt(const ControlPtr& control, std::string name, int index = -1);
    // Removes a control added at run time (VB's Unload of an array element).
    void removeControl(Control& control);
    // Nullptr when there is none.
    Control* findControl(std::string_view name, int index = -1) const;
    // Error 730 when no control has the name, 340 when the array has no such element.
    Control& control(std::string_view name, int index = -1) const;
    bool hasControlNamed(std::string_view name) const;
    const std::vector<ControlPtr>& controls() const { return controls_; }
    // Controls in tab order (TabIndex).
    std::vector<Control*> tabOrder() const;
    // Puts `first` at the head of the tab order, in the order given (the
    // order a person reads them where the controls were made in another),
    // the other controls after them as they stood.
    void putFirstInTabOrder(const std::vector<Control*>& first);
    std::shared_ptr<ControlsCollection> controlsCollection();

    // Showing. A form loaded while another is loaded is a window opened
    // from another (an editor from its list, a picker, a dialog of the
    // window): Application::mayOpen asks whether it may open first, and a
    // form refused then stays closed.
    void load();
    void show(int modal = vbModeless);
    void hide();
    // The question on typed work (ui/TypedWork.h), then QueryUnload and
    // Unload; false when the clerk kept the typed work or one of them cancelled.
    bool unload(int unloadMode = vbFormCode);
    bool isLoaded() const { return loaded_; }
    // Show runs and the form is not on the screen yet: its Load, Resize and
    // first activation, where the focus arrives in its first control.
    bool opening() const { return opening_; }
    bool isShownModal() const { return modalDepth_ > 0; }
    void setVisible(bool v) override;
    // How the window is opened, where one window opens in more than one way
    // with different rights ("new" or "modify" for an editor, "pick" for a
    // list chosen from); empty for its only way. Set before it is shown.
    const std::string& openedAs() const { return openedAs_; }
    void setOpenedAs(std::string how) { openedAs_ = std::move(how); }
    bool refusedToOpen() const { return refusedToOpen_; }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v) { caption_ = v; }
    std::string captionText() const override { return caption_; }
    std::string windowText() const override { return caption_; }
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool v) { keyPreview_ = v; }
    int windowState() const { return windowState_; }
    void setWindowState(int v);
    // The client area's width in twips.
    int innerWidth() const { return width() > 120 ? width() - 120 : 0; }
    // ScaleWidth: the client area's width in the form's own units across,
    // which the form's code may set (VB's user scale): its controls, at any
    // depth, are then placed and sized across in those units and drawn
    // stretched or squeezed to the real width. 0 goes back to twips.
    int scaleWidth() const { return scaleUnitsAcross_ > 0 ? scaleUnitsAcross_ : innerWidth(); }
    void setScaleWidth(int units) { scaleUnitsAcross_ = units > 0 ? units : 0; }
    // Twips across per unit of ScaleWidth (1 without a scale of its own).
    double twipsPerUnitAcross() const;
    int scaleHeight() const { return height() > frameHeight() ? height() - frameHeight() : 0; }
    void setWidth(int v) override;
    void setHeight(int v) override;

    // Geometry (ui/FormGeometry.h and ui/FormLayout.h say how a form gives
    // its own). The client area the window is designed with, in twips: it
    // sets the size (the border and caption bar added) and is what the
    // window must offer at least; a form that never states one has no
    // layout, which the layout check reports.
    void setClientArea(int width, int height);
    bool hasClientArea() const { return designedWidth_ > 0; }
    int designedClientWidth() const { return designedWidth_; }
    int designedClientHeight() const { return designedHeight_; }
    // A person's resize of the window to a client area of this size: one
    // Resize, as the window's border gives one.
    void resizeClient(int width, int height);
    // BorderStyle: 0 none, 1 fixed single, 2 sizable (the default), 3 fixed
    // dialog, 4 fixed tool window, 5 sizable tool window. Only a sizable
    // window lets a person change its size.
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v) { borderStyle_ = v; }
    // A window with its frame only and no title bar (a progress bar's
    // window): its client area takes all but the frame.
    bool hasTitleBar() const { return titleBar_; }
    void setTitleBar(bool v) { titleBar_ = v; }
    // What the frame and the title bar take of the outer height, in twips.
    int frameHeight() const { return titleBar_ ? 450 : 120; }
    bool sizable() const { return borderStyle_ == 2 || borderStyle_ == 5; }
    // StartUpPosition (vbStartUpManual, ...): where the window opens when it
    // is first shown after loading. Centred ones are placed there by the
    // runtime (its Left and Top) and by a front end on its own screen.
    int startUpPosition() const { return startUpPosition_; }
    void setStartUpPosition(int v) { startUpPosition_ = v; }
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int v) { mousePointer_ = v; }

    // Alt and `key` (an upper-case letter or a digit): the shown, enabled
    // control whose caption marks it as its access key acts
    // (Control::userAccessKey); where several captions mark it, the focus
    // goes to the next of them and nothing is pressed. False when no
    // caption marks it.
    bool pressAccessKey(char32_t key);
    // The shown, enabled controls that answer `key`, in tab order.
    std::vector<Control*> controlsAnswering(char32_t key) const;

    // The control that has (or last had) the focus on this form.
    Control* activeControl() const { return activeControl_; }
    CommandButton* defaultButton() const { return defaultButton_; }
    CommandButton* cancelButton() const { return cancelButton_; }
    void setDefaultButton(CommandButton* b);  // nullptr clears
    void setCancelButton(CommandButton* b);

    // Typed work (ui/TypedWork.h): the window's rule, given once; an empty
    // rule (no `holds`) guards nothing.
    void guardTypedWork(TypedWorkRule rule);
    // Whether the window holds typed work its rule would ask about now.
    bool holdsTypedWork() const { return loaded_ && typedWork_.holds && typedWork_.holds(); }
    // Whether the window was given a rule on typed work.
    bool guardsTypedWork() const { return loaded_ && typedWork_.holds; }
    // Before a road drops what the window holds: the entry in hand where the
    // focus is is finished first (a cell being typed into keeps its text);
    // nothing held goes on at once; else the question, and true when the clerk saved it (是) or let
    // it go (否); false when he kept it (取消) or the save did not stand.
    // A road taken while the question or its save is on goes on.
    bool mayDropTypedWork();

    // Events.
    int onLoad(automation::Callback<void()> handler);
    int onActivate(automation::Callback<void()> handler);
    int onDeactivate(automation::Callback<void()> handler);
    // Resize runs after Load and whenever the size changes: the place of
    // a form's resize routine (ArrangeControls), which therefore lays the
    // controls out before the window is first drawn.
    int onResize(automation::Callback<void()> handler);
    int onQueryUnload(automation::Callback<void(bool& cancel, int unloadMode)> handler);
    int onUnload(automation::Callback<void(bool& cancel)> handler);

    // Handlers given for a whole control array, applied to elements added later too.
    int connectArray(const std::string& name, std::string event,
                     automation::Callback<void(int index, std::span<Variant> args)> handler);

    // Used by the application.
    void setActiveControl(Control* c) { activeControl_ = c; }
    void makeShown();  // visible and active
    void enterModal() { ++modalDepth_; }
    void leaveModal() { --modalDepth_; }
    void forgetControl(Control* c);
    // The box the focus left for a control that validates nothing, not
    // validated since (Application::setFocus); nullptr when none.
    Control* unvalidated() const;
    void setUnvalidated(Control* c);
    // Drops the form without events (the application's reset).
    void discard();

private:
    struct ArrayHandler {
        std::string arrayName;
        std::string event;
        automation::Callback<void(int, std::span<Variant>)> handler;
        int cookie;
    };
    void connectArrayHandler(Control& element, const ArrayHandler& h);
    // Toolbars, status bars and picture boxes aligned to an edge take the
    // client area's width (or height) there, as the window's size changes.
    void arrangeAligned();
    void placeAtStartUp();
    void resized();
    void renumberTabIndexes(Control& moved, int newIndex);
    friend class Control;

    std::vector<ControlPtr> controls_;
    std::vector<ArrayHandler> arrayHandlers_;
    int nextArrayCookie_ = 1;
    std::shared_ptr<ControlsCollection> collection_;
    bool loaded_ = false;
    bool opening_ = false;
    bool refusedToOpen_ = false;
    std::string openedAs_;
    bool keyPreview_ = false;
    int windowState_ = 0;
    int mousePointer_ = 0;
    int scaleUnitsAcross_ = 0;
    int borderStyle_ = 2;
    int startUpPosition_ = vbStartUpManual;
    bool placedSinceLoad_ = false;
    bool titleBar_ = true;
    int designedWidth_ = 0;
    int designedHeight_ = 0;
    int modalDepth_ = 0;
    std::weak_ptr<automation::Object> unvalidated_;
    TypedWorkRule typedWork_;
    bool askingTypedWork_ = false;
    Control* activeControl_ = nullptr;
    CommandButton* defaultButton_ = nullptr;
    CommandButton* cancelButton_ = nullptr;
};

using FormPtr = std::shared_ptr<Form>;

}  // namespace ui

#include "ui/ControlArray.h"
