#pragma once
// A form with a text box, shown, with the focus in the box, and a name list
// attached to it whose rows load lazily from a vector of keys (column 1;
// column 0 "id<row>", column 2 "name of <key>" unless given).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ZarNLLib2/NameList.h"
#include "frmNameList.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Keyboard.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

namespace ZARNLLIB_NAMESPACE::testing {

class LookupForm : public ui::Form {
public:
    LookupForm() : Form("frmLookupTest") {
        move(0, 0, 9000, 6000);
        txtCode.move(1500, 1500, 2400, 315);
        txtOther.move(1500, 3000, 2400, 315);
        cmdOK.setDefault(true);
        cmdCancel.setCancel(true);
        cmdOK.onClick([this] { ++okClicks; });
        cmdCancel.onClick([this] { ++cancelClicks; });
    }
    ui::TextBox& txtCode = add<ui::TextBox>("txtCode");
    ui::TextBox& txtOther = add<ui::TextBox>("txtOther");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    int okClicks = 0;
    int cancelClicks = 0;
};

struct Row {
    std::string key;
    std::string name;
};

class NameListTest : public ::testing::Test {
protected:
    void SetUp() override {
        form->show();
        form->txtCode.setFocus();
        form->txtCode.onKeyPress([this](int& ascii) { pressed.push_back(ascii); });
        newList();
    }
    // A new list in place of the last one (its state starts afresh).
    void newList() {
        if (list) list->detach();
        list = std::make_shared<NameList>();
        connected = false;
        list->events().connect("ReturnName", [this](std::span<automation::Variant> a) {
            returned.push_back({a[0].toString(), a[1].toString(), a[2].toString()});
            visibleDuringReturnName = list->visible();
        });
    }
    void attach() {
        automation::Variant font = automation::Variant::nothing();
        list->attach(form->txtCode.hWnd(), font);
    }
    void rows(std::vector<Row> r) {
        table = std::move(r);
        auto d = list->data();
        d->setCols(2);
        d->setRows(static_cast<int32_t>(table.size()));
        if (!connected) {
            connected = true;
            d->events().connect("DataRequest", [this](std::span<automation::Variant> a) {
                int32_t row = a[0].toLong();
                ++requests;
                const Row& x = table[static_cast<size_t>(row - 1)];
                auto data = list->data();
                data->setText(row, 0, "id" + std::to_string(row));
                data->setText(row, 1, x.key);
                data->setText(row, 2, x.name.empty() ? "name of " + x.key : x.name);
            });
        }
    }
    // Keys "00001" ... in order.
    void numbered(int n) {
        std::vector<Row> r;
        char buf[16];
        for (int i = 1; i <= n; ++i) {
            std::snprintf(buf, sizeof buf, "%05d", i);
            r.push_back({buf, {}});
        }
        rows(std::move(r));
    }
    // Text already in the box when the list is shown: the caret at its end;
    // the older list locates only what follows the caret at Show, so there
    // the caret stands at the start.
    void boxHolds(const std::string& text) {
        form->txtCode.setText(text);
        form->txtCode.setSelStart(kEdition == Edition::Older ? 0 : static_cast<int>(text.size()));
    }
    void keys(std::string_view k) { ui::SendKeys(k, true); }
    frmNameList& w() { return list->window(); }

    ui::Session session;
    std::shared_ptr<LookupForm> form = std::make_shared<LookupForm>();
    std::shared_ptr<NameList> list;
    std::vector<Row> table;
    bool connected = false;
    int requests = 0;
    std::vector<std::array<std::string, 3>> returned;
    bool visibleDuringReturnName = false;
    std::vector<int> pressed;
};

}  // namespace ZARNLLIB_NAMESPACE::testing
