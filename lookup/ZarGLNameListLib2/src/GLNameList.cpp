// The frame of the control: creation, attaching to an edit window, the
// window's messages and the choice of query by list type.
#include "ZarGLNameListLib2/GLNameList.h"

#include "GLNameListShared/DataRequests.h"
#include "GLNameListShared/EditWindow.h"
#include "GLNameListShared/FailureLog.h"
#include "GLNameListShared/ListTypes.h"
#include "GLNameListShared/PopupList.h"
#include "QueryCache.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "sqldb/WriterWait.h"
#include "ui/MessageHook.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace ZarGLNameListLib2 {

using automation::Variant;

namespace {

// Hooks an edit window through a subclasser, passes its messages to the popup and opens a query
// when a key asks for one. A message leaving the window goes to the popup first and then to
// handleKeys, which chooses the number list or the name search; runQuery runs the chosen method
// and logs its failure. The queries read nameListType_, attachedWindow_ and the filters, so
// attaching and the properties come before a lookup. Each attach makes a new subclasser, and
// detach drops it.
constexpr const char* kPopupProgId = "ZarNLLib2.NameList";
constexpr int32_t kEnter = 13;
constexpr int32_t kEsc = 27;

using ListType = glnamelist::ListType<GLNameList>;

}  // namespace

// The popup is made here, before any attach, so its properties can be set and its events connected
// while no window is served.
GLNameList::GLNameList()
    : myNameList_(std::make_unique<glnamelist::PopupList>(kPopupProgId)),
      dataRequests_(std::make_unique<glnamelist::DataRequests>()),
      queryCache_(std::make_unique<QueryCache>()) {
    connectPopupEvents();
}

GLNameList::~GLNameList() {
    try {
        detach();
    } catch (const automation::AutomationError&) {
        // The window went first; nothing is left to release it from.
        automation::DropError(automation::Dropped::Cleanup);
    }
    // The popup's handlers capture `this`, so they are cut off even when detach raised an
    // automation error; a later event would otherwise call into a destroyed control.
    myNameList_->list().events().disconnectAll();
}

void GLNameList::connectPopupEvents() {
    auto& events = myNameList_->list().events();
    events.connect("ReturnName", [this](std::span<Variant> args) {
        Variant texts[3];
        for (size_t i = 0; i < 3 && i < args.size(); ++i) texts[i] = Variant(args[i].toString());
        this->events().raise("ReturnName", texts);
    });
    events.connect("SelChanged", [this](std::span<Variant>) { onSelChanged(); });
}

// Two copies are kept because a query may overwrite filter_ with the condition it ran with.
// Queries that start from formFilter_ therefore do not pile up the conditions of earlier texts.
void GLNameList::setFilter(const std::string& v) {
    filter_ = v;
    formFilter_ = v;
}

void GLNameList::setNameListType(int32_t v) {
    nameListType_ = v;
    prepareListType();
}

bool GLNameList::noKeyDownKeyUp() const { return myNameList_->noKeyDownKeyUp(); }

void GLNameList::setNoKeyDownKeyUp(bool v) { myNameList_->setNoKeyDownKeyUp(v); }

// ---- attaching --------------------------------------------------------------

void GLNameList::newSubclasser() {
    if (subClass_) {
        // The window hooked before keeps no hook of this control.
        try {
            subClass_->call("UnhookWindow");
        } catch (const automation::AutomationError&) {
            automation::DropError(automation::Dropped::Cleanup);  // the window may be gone already
        }
        subClass_->events().disconnectAll();
    }
    subClass_ = automation::CreateObject(glnamelist::kSubclasserProgId);
    subClass_->events().connect("EnterWindowProc", [this](std::span<Variant> args) { onEnterWindowProc(args); });
    subClass_->events().connect("LeaveWindowProc", [this](std::span<Variant> args) { onLeaveWindowProc(args); });
}

void GLNameList::attach(Variant& textBox, int32_t type) {
    automation::ObjectPtr box = textBox.isObject() ? textBox.toObject() : nullptr;
    int32_t window = getEditWindow(box);
    textBox_ = box;
    attachedWindow_ = window;
    newSubclasser();
    // By now newSubclasser has let go of the window served before, so a box without a window ends
    // with no new hook; the list type and the pictures stay.
    if (window == 0) {
        hasAttached_ = false;  // the new subclasser hooks nothing
        return;
    }
    subClass_->call("HookWindow", window);
    nameListType_ = type;
    prepareListType();
    myNameList_->setObjectWindow(window);
    myNameList_->setFonts(box->get("Font"));
    hasAttached_ = true;
}

// The handle is taken as it is, so the caller makes sure there is a window; attachNameList leaves
// before this call when the box's handle is 0.
void GLNameList::attachByHWnd(int32_t hWnd, Variant& font, int32_t type) {
    newSubclasser();
    attachedWindow_ = hWnd;
    subClass_->call("HookWindow", hWnd);
    nameListType_ = type;
    prepareListType();
    myNameList_->setObjectWindow(hWnd);
    myNameList_->setFonts(font);
}

// A second call in a row finds no window and no subclasser and changes nothing more. The list
// type, the filters and the cached queries stay for the next attach.
void GLNameList::detach() {
    if (attachedWindow_ > 0) {
        if (myNameList_->visible()) myNameList_->hide();
        if (subClass_) subClass_->call("UnhookWindow");
    }
    attachedWindow_ = 0;
    textBox_ = nullptr;
    if (subClass_) subClass_->events().disconnectAll();
    subClass_ = nullptr;
}

// ---- keys and messages --------------------------------------------------------

bool GLNameList::onKeyDown(int16_t& keyCode, int16_t& shift) { return myNameList_->onKeyDown(keyCode, shift); }

bool GLNameList::onKeyUp(int16_t& keyCode, int16_t& shift) {
    if (keyCode == glnamelist::kF9) return false;
    return myNameList_->onKeyUp(keyCode, shift);
}

void GLNameList::onEnterWindowProc(std::span<Variant> args) {
    myNameList_->forwardEnterWindowProc(args, "[ZarGLNameListLib2]GLNameList::SubClass_EnterWindowProc()");
}

void GLNameList::onLeaveWindowProc(std::span<Variant> args) {
    try {
        int32_t msg = args[1].toLong();
        // Message parameters are pointer-sized; they are read as 64 bits and cut to the low 32,
        // which still hold the key code.
        int32_t wParam = static_cast<int32_t>(args[2].toLongLong());
        myNameList_->leaveWindowProc(args[0].toLong(), msg, wParam, static_cast<int32_t>(args[3].toLongLong()));
        handleKeys(msg, wParam);
    } catch (const automation::AutomationError& e) {
        glnamelist::logFailure("[ZarGLNameListLib2]GLNameList::SubClass_LeaveWindowProc()", e);
    }
}

void GLNameList::handleKeys(int32_t msg, int32_t wParam) {
    int32_t key = wParam & 0xFFFF;
    if (msg == static_cast<int32_t>(ui::wm::KeyDown)) {
        if (key == glnamelist::kF8) showMyNameListWindow();
        else if (key == glnamelist::kF9) showNameSearch();
    } else if (msg == static_cast<int32_t>(ui::wm::Char)) {
        // Enter and Esc also arrive as character messages; without this test a HotTrace list would
        // open again right after they were pressed. Backspace, character 8, passes the test and
        // refreshes the list.
        if (hotTrace_ && key != kEnter && key != kEsc) showMyNameListWindow();
    }
}

void GLNameList::onSelChanged() {
    if (myNameList_->objectWindow() == attachedWindow_ && hotTrace_) showMyNameListWindow();
}

// ---- the queries by list type --------------------------------------------------

const ListType* GLNameList::listType(int32_t type) {
    using G = GLNameList;
    // Built at the first call and shared by all controls. A row gives the number list, then the
    // name search; nullptr means none. For nlMemberCard, 18, F8 runs listItems, while F9 reaches
    // runQuery with nullptr and nothing happens.
    static const glnamelist::ListTypeTable<G> kTypes({nlAccount, nlCurrency, nlItemClass, nlItem, nlUnit, nlSubMes},
                                                     {{nlTavBase, &G::listClassRecords, &G::searchClassRecords},
                                                      {nlItemPrice, &G::listItemPrices, nullptr},
                                                      {nlMemberCard, &G::listItems, nullptr},
                                                      {nlRetailData, &G::listItems, nullptr},
                                                      {nlMyUnit, &G::listMyUnits, nullptr},
                                                      {nlMyBranchItem, &G::listItems, nullptr},
                                                      {nlCustomCls, &G::listItems, nullptr}});
    return kTypes.find(type);
}

void GLNameList::runQuery(const char* member, void (GLNameList::*query)()) {
    if (!query || !glnamelist::isEditable(attachedWindow_)) return;
    try {
        // A list beside the box the clerk types into: it waits for no other
        // writer, where a search of the window's own would wait in its turn.
        sqldb::BesideTheWork beside;
        (this->*query)();
    } catch (const automation::AutomationError& e) {
        // A lookup that fails ends quietly; what it had set stays.
        glnamelist::logFailure(std::string("[ZarGLNameListLib2]GLNameList::") + member + "()", e);
    }
    // Reached after success and after a logged failure alike. The rows of an item query outlive
    // the item set, because currentList_ holds a clone.
    currentItemSet_ = nullptr;
}

void GLNameList::showMyNameListWindow() {
    const ListType* t = listType(nameListType_);
    runQuery("ShowMyNameListWindow", t ? t->numberList : nullptr);
}

void GLNameList::showNameSearch() {
    const ListType* t = listType(nameListType_);
    runQuery("ShowNameSearch", t ? t->nameSearch : nullptr);
}

bool GLNameList::deletedRecordsToo() const { return vb::Val(displayDeleted_) == 1; }

// Made of the form's own condition, not of filter_, which may change with the text. Type 18, class
// 50 and " FCardStatus = '0' " give "18.50.FCardStatus = '0'".
std::string GLNameList::cacheKey() const {
    return std::to_string(nameListType_) + "." + std::to_string(lookUpClassId_) + "." + vb::Trim(formFilter_);
}

std::string GLNameList::wholeText() const { return myNameList_->getSelLeftString(attachedWindow_, false); }

std::string GLNameList::trimmedText() const { return glnamelist::trimmedWindowText(attachedWindow_); }

}  // namespace ZarGLNameListLib2
