#include "CustomerBox.h"

#include "automation/Object.h"
#include "modPublic.h"
#include "ui/CommandButton.h"
#include "ui/TextBox.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelBusinessExchange {

namespace {

constexpr int kDelete = 46;
constexpr int kBackspace = 8;
constexpr int kF7 = 118;

std::string organizationField(const std::string& field, int32_t id) {
    return GetFieldValue("t_Organization", field, "FItemID=" + std::to_string(id), automation::Variant(""))
        .textOrEmpty();
}

}  // namespace

CustomerBox::CustomerBox(ui::TextBox& text, ui::CommandButton& button) : text_(text), button_(button) {
    button_.setCaption("...");  // the lookup button, as every lookup button shows it
    button_.onClick([this] { lookup(); });
    text_.onKeyDown([this](int& keyCode, int) {
        if (keyCode == kDelete || keyCode == kBackspace) {
            clear();
            keyCode = 0;
        } else if (keyCode == kF7) {
            lookup();
        }
    });
    text_.onGotFocus([this] {
        text_.setSelStart(0);
        text_.setSelLength(vb::Len(text_.text()));
    });
    auto blankClears = [this] {
        if (vb::Trim(text_.text()).empty()) {
            text_.setTag("");
            button_.setTag("");
        }
    };
    text_.onValidate([blankClears](bool&) { blankClears(); });
    text_.onLostFocus(blankClears);
}

void CustomerBox::clear() {
    text_.setTag("");
    text_.setText("");
    button_.setTag("");
}

void CustomerBox::lookup() {
    automation::ObjectPtr result = ShowBaseDataLookup(1, button_.tag(), "", 1, false);
    if (!result) return;
    automation::ObjectPtr chosen = result->get("ReturnObject").toObject();
    text_.setTag(chosen->get("ItemID").textOrEmpty());
    text_.setText(chosen->get("Name").textOrEmpty());
    button_.setTag(chosen->get("Number").textOrEmpty());
    text_.setFocus();
}

void CustomerBox::load(const std::string& storedId) {
    if (storedId.empty() || storedId == "0") {
        int32_t id = static_cast<int32_t>(vb::Val(
            GetFieldValue("t_Organization", "FItemID", "FName='零售客户'", automation::Variant("0")).textOrEmpty()));
        if (id == 0) {
            clear();
            return;
        }
        text_.setText("零售客户");
        button_.setTag(organizationField("FNumber", id));
        text_.setTag(std::to_string(id));
        return;
    }
    // The stored id enters SQL as a whole number only.
    int32_t id = static_cast<int32_t>(vb::Val(storedId));
    std::string name = organizationField("FName", id);
    text_.setText(name);
    button_.setTag(organizationField("FNumber", id));
    text_.setTag(name.empty() ? "" : std::to_string(id));
}

int32_t CustomerBox::customerId() const { return static_cast<int32_t>(vb::Val(text_.tag())); }

bool CustomerBox::chosen() const { return !text_.text().empty() && customerId() != 0; }

const std::string& CustomerBox::tagText() const { return text_.tag(); }

}  // namespace QelBusinessExchange
