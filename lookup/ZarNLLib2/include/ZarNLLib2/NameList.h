#pragma once
// The popup name list ("ZarNLLib2.NameList"; the second build
// "ZarNLLib.NameList"): binds a list window to one edit window (a text box,
// an input box, a grid's cell editor), lets the list follow what is typed
// there and reports the row the user accepts. It owns its row store
// (`data()`, the default member "Data"), which the caller fills.
//
// Attached: the list hooks the edit window itself.
//
//   auto list = std::make_shared<ZarNLLib2::NameList>();
//   list->attach(txtCard.hWnd(), font);
//   list->data()->setCols(2); list->data()->setRows(n);  // fill, or answer DataRequest
//   list->show();                   // prefix search of the typed text; showLocation(): containing
//   list->events().connect("ReturnName", ...);   // ItemID, Number, Name
//
// Forwarded: the caller hooks the edit window, sets ObjectWindow and hands
// every message to enterWindowProc (before the window's own procedure; a
// cleared `execProc` skips it) and leaveWindowProc (after). With
// NoKeyDownKeyUp the caller passes keys through onKeyDown/onKeyUp instead.
//
// Events: KeyPressed (KeyAscii, Shift) after each character message of the
// edit window, shown or not; SelChanged when the edit's caret moved during
// a key or mouse message while shown; ReturnName (ItemID, Number, Name),
// the texts of columns 0, 1 and 2 of the accepted row, raised while the
// list is still shown.
//
// Late-bound members ("_NameList"): Font, ObjectFont, ObjectWindow,
// NoKeyDownKeyUp, Data (default), ReturnItemInfo, Attach, Detach, Detach1
// (second build only), EnterWindowProc, GetSelLeftString, Hide,
// LeaveWindowProc, OnKeyDown, OnKeyUp, Show, ShowLocation, Visible,
// NotLocate.
//
// Errors of the list window or of Data reach the caller of a method; while
// attached, an error inside a hooked message (a failing DataRequest) ends
// at the subclasser and the message still reaches the edit window. The
// second build ignores errors of Attach and of attached messages.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ZarNLLib2/Data.h"
#include "ZarNLLib2/Edition.h"
#include "automation/Object.h"
#include "automation/Variant.h"

namespace QelSubClassLib {
class SubClass;
}

namespace ZARNLLIB_NAMESPACE {

class frmNameList;

class NameList : public automation::Object {
public:
    NameList();
    ~NameList() override;
    const automation::ClassInfo& classInfo() const override;

    automation::Variant font() const { return font_; }
    void setFont(const automation::Variant& v) { font_ = v; }
    automation::Variant objectFont() const { return objectFont_; }
    void setObjectFont(const automation::Variant& v) { objectFont_ = v; }
    int32_t objectWindow() const { return objectWindow_; }
    void setObjectWindow(int32_t hWnd) { objectWindow_ = hWnd; }
    bool noKeyDownKeyUp() const { return noKeyDownKeyUp_; }
    void setNoKeyDownKeyUp(bool v) { noKeyDownKeyUp_ = v; }
    std::shared_ptr<Data> data() const { return data_; }
    void setData(std::shared_ptr<Data> d);
    void setReturnItemInfo(bool v) { returnItemInfo_ = v; }
    bool notLocate() const { return notLocate_; }
    void setNotLocate(bool v) { notLocate_ = v; }

    void attach(int32_t hWnd, automation::Variant& font);
    void detach();
    // Second build: unloads the list window, shown or not, ignoring errors.
    void detach1();
    bool attached() const { return sub1_ != nullptr; }

    int32_t enterWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam, bool& execProc);
    void leaveWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam);
    bool onKeyDown(int16_t& keyCode, int16_t& shift);
    bool onKeyUp(int16_t& keyCode, int16_t& shift);

    void show();
    void showLocation();
    void hide();
    bool visible() const;
    std::string getSelLeftString(int32_t hWnd, const automation::Variant& includePoint = {});

    // The list window (for tests and the terminal).
    frmNameList& window() const { return *frm_; }

private:
    void open(bool containing);
    void afterMessage(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam);

    automation::Variant font_ = automation::Variant::nothing();
    automation::Variant objectFont_ = automation::Variant::nothing();
    int32_t objectWindow_ = 0;
    bool noKeyDownKeyUp_ = false;
    bool notLocate_ = false;
    bool returnItemInfo_ = false;
    std::shared_ptr<Data> data_;
    std::shared_ptr<frmNameList> frm_;
    std::shared_ptr<QelSubClassLib::SubClass> sub1_;
    int32_t shownWindow_ = 0;
};

}  // namespace ZARNLLIB_NAMESPACE
