#pragma once
// GLNameList: a typed lookup of base data for one edit window of a form (a
// text box, the host's input box, or the cell editor of a spreadsheet grid).
// The user types the start of a number; F8 (or, with HotTrace, every typed
// character) lists the matching records under the caret in the popup name
// list, F9 searches them by name, and accepting a row raises ReturnName
// (item id, number, name) after the popup has written the number into the
// box. The control drives its own popup ("ZarNLLib2.NameList") in forwarded
// mode: it hooks the edit window with a subclasser and hands every message
// to the popup.
//
//   auto lookup = automation::CreateObject("ZarGLNameListLib2.GLNameList");
//   lookup->let("LookUpClassID", 50);                 // member cards
//   lookup->let("Filter", "FCardStatus = '0'");        // the form's SQL condition
//   lookup->call("Attach", byRef(textBox), 18);       // nlMemberCard
//   lookup->events().connect("ReturnName", [](auto args) { ... args[1] is the number ... });
//
// Sources by list type (GLNameListTypes.h): accounts, currencies, item
// classes, auxiliary data, units and class-template records from the host's
// general-ledger objects; items ("ZarCorvGL.ItemSet"), member cards and
// card types ("ZarMMCBaseData.VIPMaintain", LookUpClassID 50 and 51),
// retail base records ("ZarLSMBaseData.BaseDataMaintain", 47 to 49, 621,
// 626), prices and units ("ZarPriceMgr.Application").
//
// Typed text reaches SQL only quoted, and matches itself only ("%", "_",
// "[" and "*" are no wildcards). A lookup that fails ends quietly: the list
// stays as the query left it and the failure goes to the host's component
// log. Attach, AttachByHWnd, Detach, the properties and PrepareListType
// raise their errors to the caller.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "GLNameListShared/ListParts.h"
#include "ZarGLNameListLib2/GLNameListTypes.h"
#include "automation/ClassInfo.h"

namespace ZarGLNameListLib2 {

class QueryCache;

class GLNameList : public automation::Object {
public:
    GLNameList();
    ~GLNameList() override;

    // ---- the interface _GLNameList ------------------------------------------
    bool hotTrace() const { return hotTrace_; }
    void setHotTrace(bool v) { hotTrace_ = v; }
    automation::Variant picDefault() const { return picDefault_; }
    void setPicDefault(const automation::Variant& picture) { picDefault_ = picture; }
    int32_t lookUpClassID() const { return lookUpClassId_; }
    void setLookUpClassID(int32_t v) { lookUpClassId_ = v; }
    int32_t unitGroupID() const { return unitGroupId_; }
    void setUnitGroupID(int32_t v) { unitGroupId_ = v; }

    // Hooks the window of a text box or input box (its hWnd), or the cell
    // editor of a spreadsheet grid; HasAttached tells whether one was found.
    void attach(automation::Variant& textBox, int32_t nameListType);
    // Hooks a window by its handle, untested (the input box's SubHWnd).
    void attachByHWnd(int32_t hWnd, automation::Variant& font, int32_t nameListType);
    void detach();

    bool onKeyDown(int16_t& keyCode, int16_t& shift);
    // F9 (120) is the control's own: False, and the popup is not told.
    bool onKeyUp(int16_t& keyCode, int16_t& shift);
    // The number list of the list type (what F8 does).
    void showMyNameListWindow();

    // The last condition of the queries that take one (a query may rewrite
    // it: member cards read back the condition they ran with).
    std::string filter() const { return filter_; }
    void setFilter(const std::string& v);
    automation::Variant getDataType() const { return getDataType_; }
    void setGetDataType(const automation::Variant& v) { getDataType_ = v; }
    bool hasAttached() const { return hasAttached_; }
    int32_t nameListType() const { return nameListType_; }
    void setNameListType(int32_t v);
    bool noKeyDownKeyUp() const;
    void setNoKeyDownKeyUp(bool v);
    // The picture of the rows whose number is `number`; Nothing when none.
    automation::Variant picture(const std::string& number) const;
    void setPicture(const std::string& number, const automation::Variant& picture);
    automation::ObjectPtr textBox() const { return textBox_; }
    int32_t topN() const { return topN_; }
    void setTopN(int32_t v) { topN_ = v; }
    void setDisplayDeleted(const std::string& v) { displayDeleted_ = v; }

    // The window the control serves (0 when detached).
    int32_t attachedWindow() const { return attachedWindow_; }
    glnamelist::PopupList& popup() const { return *myNameList_; }

    const automation::ClassInfo& classInfo() const override;

    // The window a lookup of this object serves: a text box's hWnd, or the
    // in-place editor of a spreadsheet grid (0 when the grid has none).
    static int32_t getEditWindow(const automation::ObjectPtr& object);

private:
    // ---- the frame ----------------------------------------------------------
    friend class glnamelist::ListTypeTable<GLNameList>;
    // The row of the list type `type` (nullptr for a type no key opens).
    static const glnamelist::ListType<GLNameList>* listType(int32_t type);
    void newSubclasser();
    void connectPopupEvents();
    void onEnterWindowProc(std::span<automation::Variant> args);
    void onLeaveWindowProc(std::span<automation::Variant> args);
    void onSelChanged();
    void handleKeys(int32_t msg, int32_t wParam);
    void showNameSearch();
    void runQuery(const char* member, void (GLNameList::*query)());
    void prepareListType();
    void onDataRequest(int32_t row);
    bool deletedRecordsToo() const;
    bool isRowRequestType() const;

    // The list-showing step.
    enum class Call { Show, ShowLocation };
    void showOnRequest(int32_t cols, int32_t boundCol, int32_t rowCount, Call call, bool notLocate = false);

    // ---- number lists and name searches (each ends quietly on an error) -------
    void listAccounts();
    void searchAccounts();
    void listCurrencies();
    void searchCurrencies();
    void listItemClasses();
    void searchItemClasses();
    void listSubMessages();
    void searchSubMessages();
    void listUnits();
    void searchUnits();
    void listClassRecords();
    void searchClassRecords();
    void listItems();
    void searchItems();
    void listItemPrices();
    void listMyUnits();
    void showNamesFound(const automation::ObjectPtr& recordset, const char* sort, Call call);
    void showUnits(const automation::ObjectPtr& units, const std::string& containing, Call call);
    automation::ObjectPtr queryMemberData(const std::string& text);
    automation::ObjectPtr queryRetailData();
    automation::ObjectPtr queryItems(const std::string& text);
    std::string wholeText() const;
    std::string trimmedText() const;
    std::string cacheKey() const;

    bool hotTrace_ = false;
    automation::Variant picDefault_;
    int32_t lookUpClassId_ = 0;
    int32_t unitGroupId_ = 0;
    std::string filter_;
    std::string formFilter_;  // the condition as the form gave it
    automation::Variant getDataType_;
    int32_t nameListType_ = 0;
    int32_t topN_ = 50;
    std::string displayDeleted_;
    bool hasAttached_ = false;
    automation::ObjectPtr textBox_;

    std::unique_ptr<glnamelist::PopupList> myNameList_;
    std::unique_ptr<glnamelist::DataRequests> dataRequests_;
    automation::ObjectPtr subClass_;
    int32_t attachedWindow_ = 0;
    automation::ObjectPtr currentList_;
    automation::ObjectPtr pictures_;  // Lumo dictionary: number -> picture
    automation::ObjectPtr accountSnapshot_;
    std::unique_ptr<QueryCache> queryCache_;
    automation::ObjectPtr currentItemSet_;
    // What the last fetch of a query holds (see QueryCache::Entry).
    std::optional<std::string> pendingFetch_;
};

}  // namespace ZarGLNameListLib2
