/*
 * Builds a form with a text box over a shop database, attaches a name list to the box and drives
 * it as a user would: text is set, then key messages go through the box's own dispatch. Popup and
 * data are read back from the fake popup. Attach has to come before any key is pressed.
 */
#pragma once
// A newer name list attached to a box of a form over the lookup shop.
#include <memory>
#include <string>

#include "FakePopup.h"
#include "GLNameListShared/PopupList.h"
#include "LookupShop.h"
#include "ZarGLNameListLib2/GLNameList.h"
#include "ui/MessageHook.h"
#include "ui/Session.h"

namespace lookuptest {

class NewerLookup {
public:
    explicit NewerLookup(std::string_view script = {}, std::string_view rows = kLedgerRows)
        : session(script), shop(rows) {}

    void attach(int32_t type) {
        automation::Variant box = boxOf(form->txt);
        list->attach(box, type);
    }
    void typeText(const std::string& text) { form->txt.setText(text); }
    void press(int32_t key) { form->txt.dispatchMessage({form->txt.hWnd(), ui::wm::KeyDown, key, 0}); }
    void f8() { press(119); }
    void f9() { press(120); }
    fakepopup::NameList& popup() { return static_cast<fakepopup::NameList&>(list->popup().list()); }
    fakepopup::Data& data() { return *popup().data(); }
    // Column `col` of every row, joined by ",".
    std::string column(int32_t col) {
        std::string out;
        for (int32_t r = 1; r <= data().rows(); ++r) out += (r > 1 ? "," : "") + data().text(r, col);
        return out;
    }

    // Declaration order matters: the session is built before the shop, and the list and form are
    // released before either goes away.
    ui::Session session;
    LookupShop shop;
    std::shared_ptr<BoxForm> form = std::make_shared<BoxForm>();
    std::shared_ptr<ZarGLNameListLib2::GLNameList> list = std::make_shared<ZarGLNameListLib2::GLNameList>();
};

}  // namespace lookuptest
