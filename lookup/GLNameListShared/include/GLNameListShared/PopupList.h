#pragma once
// The popup name list ("ZarNLLib2.NameList", or the second build
// "ZarNLLib.NameList") as the general-ledger name lists drive it in
// forwarded mode, with the members of its row store (Data) they use. It
// holds the list; the list's events (ReturnName, SelChanged) and those of
// its Data (DataRequest) are connected by the owner through `list()` and
// `data()`.
//
//   glnamelist::PopupList popup("ZarNLLib2.NameList");
//   popup.setObjectWindow(hWnd);
//   popup.setUp({.cols = 2, .boundCol = 1, .boundCol2 = -1, .rows = n});
//   popup.show();
//
// Errors of the list and of its Data reach the caller.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "automation/Object.h"

namespace glnamelist {

class PopupList {
public:
    explicit PopupList(std::string_view progId);

    automation::Object& list() const { return *list_; }
    const automation::ObjectPtr& listObject() const { return list_; }
    // The list's current row store.
    automation::ObjectPtr data() const;

    int32_t objectWindow() const;
    void setObjectWindow(int32_t hWnd);
    void setFonts(const automation::Variant& font);  // ObjectFont and Font
    bool noKeyDownKeyUp() const;
    void setNoKeyDownKeyUp(bool v);
    bool visible() const;
    void setNotLocate(bool v);
    void show();
    void showLocation();
    void hide();
    void detach1();
    std::string getSelLeftString(int32_t hWnd, bool includePoint) const;

    int32_t enterWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam, bool& execProc);
    // The subclasser's EnterWindowProc event (hWnd, msg, wParam, lParam,
    // execProc, result) handed to the list. Nothing the list does on a
    // message may keep the message from the box: a failure is logged under
    // `place` and the box gets the message.
    void forwardEnterWindowProc(std::span<automation::Variant> args, std::string_view place);
    void leaveWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam);
    bool onKeyDown(int16_t& keyCode, int16_t& shift);
    bool onKeyUp(int16_t& keyCode, int16_t& shift);

    // The list-showing set-up of the row store: Cols, BoundCol, BoundCol2
    // (when given), then Rows (which empties every row).
    struct Layout {
        int32_t cols = 2;
        int32_t boundCol = 1;
        std::optional<int32_t> boundCol2;
        int32_t rows = 0;
    };
    void setUp(const Layout& layout);
    void setText(int32_t row, int32_t col, const std::string& text);
    std::string text(int32_t row, int32_t col) const;
    void setPicture(int32_t row, const automation::Variant& picture);
    int32_t rows() const;
    void sortRows();

private:
    automation::ObjectPtr list_;
};

}  // namespace glnamelist
