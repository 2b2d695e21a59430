#pragma once
// GLNameList, the older general-ledger name list: the host attaches it to a
// text box and a list type; F8 lists the entries below the number typed so
// far (all entries for an empty box), F9 searches the entries whose name
// contains the box's text, and with HotTrace the list also opens on focus,
// on caret moves and (accounts, items) when "." follows a parent number.
// An accepted row's number stands in the box; the control raises no events.
// It drives the second build of the popup ("ZarNLLib.NameList") in
// forwarded mode, from the host's general-ledger data ("ZarCorvGLView.GLData")
// and item lists ("ZarCorvGL.ItemSet"), each set fetched once per control.
//
//   auto lookup = automation::CreateObject("ZarGLNameListLib.GLNameList");
//   lookup->let("ItemClassID", 4);
//   lookup->call("Attach", byRef(textBox), 4);      // nlItem
//   lookup->let("HotTrace", true);
//
// Typed text is quoted in every filter and matches itself only. A number
// list ends quietly on any error; a failing name search or row never
// escapes into the box's message handling: it is written to the host's
// component log and the key still reaches the box. Creating the control
// fails when the general-ledger data object cannot be made; Attach,
// NameListType, Picture (before any account list) raise their errors.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "GLNameListShared/ListParts.h"
#include "ZarGLNameListLib/GLNameListTypes.h"
#include "automation/ClassInfo.h"

namespace ado {
class Recordset;
}

namespace lumo {
class Dictionary;
}

namespace ZarGLNameListLib {

class GLNameList : public automation::Object {
public:
    GLNameList();
    ~GLNameList() override;

    // ---- public variables -----------------------------------------------------
    bool hotTrace = false;
    automation::Variant picDefault;
    int32_t assetItemType = 0;
    std::string assetFilter;
    bool filterIsAsset = false;
    int32_t itemClassID = 0;
    int32_t unitGroupID = 0;

    // The variables' late-bound accessors.
    bool getHotTrace() const { return hotTrace; }
    void letHotTrace(bool v) { hotTrace = v; }
    automation::Variant getPicDefault() const { return picDefault; }
    void setPicDefault(const automation::Variant& v) { picDefault = v; }
    int32_t getAssetItemType() const { return assetItemType; }
    void letAssetItemType(int32_t v) { assetItemType = v; }
    std::string getAssetFilter() const { return assetFilter; }
    void letAssetFilter(const std::string& v) { assetFilter = v; }
    bool getFilterIsAsset() const { return filterIsAsset; }
    void letFilterIsAsset(bool v) { filterIsAsset = v; }
    int32_t getItemClassID() const { return itemClassID; }
    void letItemClassID(int32_t v) { itemClassID = v; }
    int32_t getUnitGroupID() const { return unitGroupID; }
    void letUnitGroupID(int32_t v) { unitGroupID = v; }

    void attach(automation::Variant& textBox, int32_t nameListType);
    void detach();
    void detach1();
    bool onKeyDown(int16_t& keyCode, int16_t& shift);
    bool onKeyUp(int16_t& keyCode, int16_t& shift);
    int32_t nameListType() const { return nameListType_; }
    void setNameListType(int32_t v);
    bool noKeyDownKeyUp() const;
    void setNoKeyDownKeyUp(bool v);
    // Error 91 before the control was first set to accounts.
    automation::Variant picture(const std::string& number) const;
    void setPicture(const std::string& number, const automation::Variant& picture);
    automation::ObjectPtr textBox() const { return textBox_; }

    glnamelist::PopupList& popup() const { return *myNameList_; }
    const automation::ClassInfo& classInfo() const override;

private:
    friend class glnamelist::ListTypeTable<GLNameList>;

    // What a row shows of a record, built once per record and kept; the
    // short number is worked out against the current parent when the row
    // is handed out.
    struct RowRecord {
        std::string number;  // FNumber as stored
        std::string shown;   // FNumber as shown (" +" after a sub-message group)
        bool detail = false;
        std::string name;
        automation::Variant picture;
    };

    // ---- the frame --------------------------------------------------------------
    int32_t window() const;
    void onEnterWindowProc(std::span<automation::Variant> args);
    void onLeaveWindowProc(std::span<automation::Variant> args);
    void showNumberList();
    void showNameSearch();
    void prepareListType();
    void onDataRequest(int32_t row);
    const RowRecord* rowRecord();
    std::string shortNumber(const std::string& number) const;
    void showOnRequest(const std::shared_ptr<ado::Recordset>& rows, int32_t boundCol, bool byLocation);
    std::string wordBeforeCaret(bool includePoint) const;
    std::string wholeText() const;

    // ---- the queries by type ------------------------------------------------------
    // The row of the list type `type` (nullptr for a type no key opens).
    static const glnamelist::ListType<GLNameList>* listType(int32_t type);
    void listAccounts();
    void searchAccounts();
    void listCurrencies();
    void searchCurrencies();
    void listItemClasses();
    void searchItemClasses();
    void listItems();
    void searchItems();
    void listSubMessages();
    void searchSubMessages();
    void listUnitGroups();
    void searchUnitGroups();
    void listUnits();
    void searchUnits();
    void listExplanations();
    void searchExplanations();
    void listSettleTypes();
    std::shared_ptr<ado::Recordset> itemList(bool sortBeforeRefresh);
    std::shared_ptr<ado::Recordset> subMessageList(bool sortByName);
    void listFlat(const std::shared_ptr<ado::Recordset>& rs, int32_t cols, const char* col0, const char* col1,
                  const char* col2, bool byLocation, bool setBoundCol2);
    void listUnitsOf(const automation::ObjectPtr& units, const std::string& containing, bool byLocation);
    std::shared_ptr<ado::Recordset> cachedCopy(const char* set, std::shared_ptr<ado::Recordset>& cache, bool sort);

    automation::ObjectPtr textBox_;
    int32_t nameListType_ = 0;
    std::unique_ptr<glnamelist::PopupList> myNameList_;
    std::unique_ptr<glnamelist::DataRequests> dataRequests_;
    automation::ObjectPtr subClass_;
    std::shared_ptr<ado::Recordset> currentRows_;
    automation::ObjectPtr parentRecord_;
    std::shared_ptr<lumo::Dictionary> pictureMap_;  // number -> picture; none until the first account list
    std::map<std::string, RowRecord> accountRows_, itemRows_, subMesRows_;
    std::shared_ptr<ado::Recordset> accountCache_, currencyCache_, itemClassCache_;
    std::map<std::string, std::shared_ptr<ado::Recordset>> itemLists_, subMesLists_;
    std::map<std::string, automation::ObjectPtr> itemParents_, subMesParents_, unitLists_;
    std::shared_ptr<ado::Recordset> unitGroupList_, explanationList_, settleTypeList_;
    automation::ObjectPtr lastItemSet_;
    double lastListTime_ = 0;
};

}  // namespace ZarGLNameListLib
