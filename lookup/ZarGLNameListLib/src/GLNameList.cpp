// The frame of the older control: creation, attaching, the text box's
// messages and the two dispatchers.
#include "ZarGLNameListLib/GLNameList.h"

#include "GLNameListShared/DataRequests.h"
#include "GLNameListShared/EditWindow.h"
#include "GLNameListShared/FailureLog.h"
#include "GLNameListShared/ListTypes.h"
#include "GLNameListShared/PopupList.h"
#include "Queries.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "lumo/Dictionary.h"
#include "sqldb/WriterWait.h"
#include "ui/MessageHook.h"
#include "vb/Clock.h"

namespace ZarGLNameListLib {

using automation::Variant;

namespace {

// Ties a text box to the popup list. Window messages of the box arrive through a subclasser's
// events; the leave handler turns focus, F8, F9 or a typed point into showNumberList or
// showNameSearch, and these look the current type up in a shared table and call the member
// function found there. attach has to come first, because both dispatchers work on the window of
// textBox_; detach and detach1 let go of the box and the subclasser. A failing number list is
// logged where it happens, a failing name search in the leave handler.
constexpr const char* kPopupProgId = "ZarNLLib.NameList";
// A second trigger of the number list within this many seconds is dropped.
constexpr double kRepeatSeconds = 0.01;

using ListType = glnamelist::ListType<GLNameList>;

}  // namespace

// Built at the first call and shared by every control, so the table holds pointers to members and
// the caller supplies the object. The result can be nullptr, which both dispatchers test.
const ListType* GLNameList::listType(int32_t type) {
    using G = GLNameList;
    // The rows with braces name their handlers here. nlSettleType has none for a name search, so
    // F9 does nothing there; nlAsset stands in neither list, and F8 opens nothing for it.
    static const glnamelist::ListTypeTable<G> kTypes({nlAccount, nlCurrency, nlItemClass, nlItem, nlUnit, nlSubMes},
                                                     {{nlUnitGroup, &G::listUnitGroups, &G::searchUnitGroups},
                                                      {nlVchExp, &G::listExplanations, &G::searchExplanations},
                                                      {nlSettleType, &G::listSettleTypes, nullptr}});
    return kTypes.find(type);
}

GLNameList::GLNameList()
    : myNameList_(std::make_unique<glnamelist::PopupList>(kPopupProgId)),
      dataRequests_(std::make_unique<glnamelist::DataRequests>()) {
    // The window check keeps the handler quiet while the popup serves another box. The lambda
    // holds a bare `this`, which is why the destructor must disconnect it.
    myNameList_->list().events().connect("SelChanged", [this](std::span<Variant>) {
        if (textBox_ && window() == myNameList_->objectWindow() && hotTrace) showNumberList();
    });
    glData().let("DeleteOptions", false);
}

// detach can raise and a destructor must not, so the error ends here. disconnectAll stands after
// the try block and so runs in either case.
GLNameList::~GLNameList() {
    try {
        detach();
    } catch (const automation::AutomationError&) {
        // The window went first.
        automation::DropError(automation::Dropped::Cleanup);
    }
    myNameList_->list().events().disconnectAll();
}

// Asked of the box at each call, not stored; 0 means that no box is attached.
int32_t GLNameList::window() const { return textBox_ ? textBox_->get("hWnd").toLong() : 0; }

void GLNameList::setNameListType(int32_t v) {
    nameListType_ = v;
    prepareListType();
}

bool GLNameList::noKeyDownKeyUp() const { return myNameList_->noKeyDownKeyUp(); }

void GLNameList::setNoKeyDownKeyUp(bool v) { myNameList_->setNoKeyDownKeyUp(v); }

bool GLNameList::onKeyDown(int16_t& keyCode, int16_t& shift) { return myNameList_->onKeyDown(keyCode, shift); }

bool GLNameList::onKeyUp(int16_t& keyCode, int16_t& shift) { return myNameList_->onKeyUp(keyCode, shift); }

void GLNameList::attach(Variant& textBox, int32_t type) {
    automation::ObjectPtr box = textBox.toObject();
    if (subClass_) {
        // Attached again: the window hooked before keeps no hook of this
        // control (a hook left behind keeps its subclasser alive for ever).
        try {
            if (textBox_) subClass_->call("UnhookWindow");
        } catch (const automation::AutomationError&) {
            automation::DropError(automation::Dropped::Cleanup);
        }
        // Outside the try block, so the old handlers go even when UnhookWindow has raised.
        subClass_->events().disconnectAll();
    }
    subClass_ = automation::CreateObject(glnamelist::kSubclasserProgId);
    subClass_->events().connect("EnterWindowProc", [this](std::span<Variant> args) { onEnterWindowProc(args); });
    subClass_->events().connect("LeaveWindowProc", [this](std::span<Variant> args) { onLeaveWindowProc(args); });
    int32_t hWnd = box->get("hWnd").toLong();
    subClass_->call("HookWindow", hWnd);
    // Stored only once HookWindow has returned: if a first attach fails there, textBox_ stays null
    // and window() still gives 0.
    textBox_ = box;
    nameListType_ = type;
    prepareListType();
    // The SelChanged handler compares window() with this value to recognise its own box.
    myNameList_->setObjectWindow(hWnd);
    myNameList_->setFonts(box->get("Font"));
}

// Hides and unhooks while the box is still known, then forgets it. A second call finds both
// members null and does nothing. Errors reach the caller, unlike in detach1.
void GLNameList::detach() {
    if (textBox_) {
        if (myNameList_->visible()) myNameList_->hide();
        if (subClass_) subClass_->call("UnhookWindow");
    }
    textBox_ = nullptr;
    if (subClass_) subClass_->events().disconnectAll();
    subClass_ = nullptr;
}

void GLNameList::detach1() {
    try {
        if (textBox_) myNameList_->detach1();
    } catch (const automation::AutomationError&) {
        // Every step runs whatever the one before did.
        automation::DropError(automation::Dropped::Cleanup);
    }
    textBox_ = nullptr;
    if (subClass_) subClass_->events().disconnectAll();
    subClass_ = nullptr;
}

// ---- messages ----------------------------------------------------------------------

void GLNameList::onEnterWindowProc(std::span<Variant> args) {
    myNameList_->forwardEnterWindowProc(args, "[ZarGLNameListLib]GLNameList::SubClass_EnterWindowProc()");
}

void GLNameList::onLeaveWindowProc(std::span<Variant> args) {
    try {
        int32_t msg = args[1].toLong();
        // The low 16 bits hold the key or character code: F8 arrives as 119, and 119 & 0xFFFF
        // stays 119.
        int32_t key = static_cast<int32_t>(args[2].toLongLong()) & 0xFFFF;
        // The popup handles the message first, so its reaction falls before any list that the same
        // key opens below.
        myNameList_->leaveWindowProc(args[0].toLong(), msg, static_cast<int32_t>(args[2].toLongLong()),
                                     static_cast<int32_t>(args[3].toLongLong()));
        if (msg == static_cast<int32_t>(ui::wm::SetFocus)) {
            if (hotTrace) showNumberList();
        } else if (msg == static_cast<int32_t>(ui::wm::KeyDown)) {
            if (key == glnamelist::kF8) showNumberList();
            else if (key == glnamelist::kF9) showNameSearch();
        } else if (msg == static_cast<int32_t>(ui::wm::Char)) {
            // The box has already taken the character here: "02" and a point are read as "02.",
            // which lists the entries below 02.
            if (key == '.' && hotTrace && (nameListType_ == nlAccount || nameListType_ == nlItem)) showNumberList();
        }
    } catch (const automation::AutomationError& e) {
        // A name search or a row that fails goes back to the subclasser:
        // written down, and the box goes on.
        glnamelist::logFailure("[ZarGLNameListLib]GLNameList::SubClass_LeaveWindowProc()", e);
    }
}

void GLNameList::showNumberList() {
    double now = vb::Clock::instance().timer();
    // The clock starts again at midnight: a time before the last one has passed.
    double since = now - lastListTime_;
    // With the last list at 100.000, a trigger at 100.005 gives 0.005 and is dropped. Across
    // midnight, 0.001 - 86399.995 is negative and the list opens.
    if (since >= 0 && since < kRepeatSeconds) return;
    try {
        // A list beside the box the clerk types into: it waits for no other writer.
        sqldb::BesideTheWork beside;
        if (glnamelist::isEditable(window()))
            if (const ListType* t = listType(nameListType_)) (this->*t->numberList)();
    } catch (const automation::AutomationError& e) {
        glnamelist::logFailure("[ZarGLNameListLib]GLNameList::ShowNumberList()", e);
    }
    // Stores the time read on entry, also after a failure or for a box that is not editable. A
    // dropped trigger returns earlier and so does not lengthen the pause.
    lastListTime_ = now;
}

// Has no catch of its own: an error travels up to onLeaveWindowProc, which logs it.
void GLNameList::showNameSearch() {
    if (!glnamelist::isEditable(window())) return;
    const ListType* t = listType(nameListType_);
    if (t && t->nameSearch) (this->*t->nameSearch)();
}

std::string GLNameList::wordBeforeCaret(bool includePoint) const {
    return myNameList_->getSelLeftString(window(), includePoint);
}

std::string GLNameList::wholeText() const { return glnamelist::trimmedWindowText(window()); }

}  // namespace ZarGLNameListLib
