#pragma once
// An older name list attached to a text box of a form over the lookup shop.
#include <memory>
#include <string>

#include "FakePopup.h"
#include "GLNameListShared/PopupList.h"
#include "LookupShop.h"
#include "ZarGLNameListLib/GLNameList.h"
#include "ui/MessageHook.h"
#include "ui/Session.h"

namespace lookuptest {

class OlderLookup {
public:
    explicit OlderLookup(std::string_view script = {}, std::string_view rows = kLedgerRows)
        : session(script), shop(rows) {
        session.advance(1000);  // well past the last number list
    }

    void attach(int32_t type) {
        automation::Variant box = boxOf(form->txt);
        list->attach(box, type);
    }
    // The text, the caret after it.
    void typeText(const std::string& text) {
        form->txt.setText(text);
        form->txt.setSelStart(static_cast<int>(text.size()));
    }
    void send(uint32_t msg, int32_t wParam) { form->txt.dispatchMessage({form->txt.hWnd(), msg, wParam, 0}); }
    // F8 and F9, a moment after the last key.
    void f8() {
        session.advance(20);
        send(ui::wm::KeyDown, 119);
    }
    void f9() {
        session.advance(20);
        send(ui::wm::KeyDown, 120);
    }
    fakepopup::NameList& popup() { return static_cast<fakepopup::NameList&>(list->popup().list()); }
    fakepopup::Data& data() { return *popup().data(); }
    std::string column(int32_t col) {
        std::string out;
        for (int32_t r = 1; r <= data().rows(); ++r) out += (r > 1 ? "," : "") + data().text(r, col);
        return out;
    }

    ui::Session session;
    LookupShop shop;
    std::shared_ptr<BoxForm> form = std::make_shared<BoxForm>();
    std::shared_ptr<ZarGLNameListLib::GLNameList> list = std::make_shared<ZarGLNameListLib::GLNameList>();
};

}  // namespace lookuptest
