#include "CustomerBox.h"

#include "automation/Object.h"
#include "host/AccountSet.h"
#include "host/LookupSource.h"
#include "host/TypedReferences.h"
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
// The box as its label names it (客户名称:).
constexpr const char* kField = "客户名称";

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
    text_.onValidate([this](bool&) { takeTyped(); });
    text_.onLostFocus([this] { takeTyped(); });
    host::bindToRecords(text_, "客户");
}

void CustomerBox::clear() { show("", "", ""); }

void CustomerBox::show(const std::string& id, const std::string& number, const std::string& name) {
    text_.setTag(id);
    button_.setTag(number);
    shownName_ = name;
    text_.setText(name);
}

void CustomerBox::takeTyped() {
    const std::string typed = vb::Trim(text_.text());
    refusal_.clear();
    const auto accountSet = typed.empty() ? nullptr : host::AccountSet::open(GetPropsString());
    // The customer shown is found again by its id, never by the name shown,
    // which a namesake may share: one another clerk deleted or disabled since
    // it was chosen is no customer.
    const auto taken = host::recordTaken(accountSet, *host::LookupSources::itemClass(1), typed, text_.tag(),
                                         host::showsRecord(typed, shownName_));
    if (taken.outcome == host::TakenRecord::Outcome::Held) return;
    if (taken.outcome != host::TakenRecord::Outcome::Named) {
        // Shown as typed, with no customer behind it: the run refuses it, a
        // shared name or a customer gone saying so.
        if (taken.outcome != host::TakenRecord::Outcome::NoneNamed) refusal_ = host::refusalText(taken, kField, typed);
        text_.setTag("");
        button_.setTag("");
        shownName_.clear();
        return;
    }
    show(taken.record->itemID().textOrEmpty(), taken.record->number(), taken.record->name());
}

void CustomerBox::lookup() {
    automation::ObjectPtr result = ShowBaseDataLookup(1, button_.tag(), "", 1, false);
    if (!result) return;
    automation::ObjectPtr chosen = result->get("ReturnObject").toObject();
    show(chosen->get("ItemID").textOrEmpty(), chosen->get("Number").textOrEmpty(), chosen->get("Name").textOrEmpty());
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
        show(std::to_string(id), organizationField("FNumber", id), "零售客户");
        return;
    }
    // The stored id enters SQL as a whole number only.
    int32_t id = static_cast<int32_t>(vb::Val(storedId));
    std::string name = organizationField("FName", id);
    show(name.empty() ? "" : std::to_string(id), organizationField("FNumber", id), name);
}

int32_t CustomerBox::customerId() const { return static_cast<int32_t>(vb::Val(text_.tag())); }

bool CustomerBox::chosen() const { return !text_.text().empty() && customerId() != 0; }

const std::string& CustomerBox::tagText() const { return text_.tag(); }

}  // namespace QelBusinessExchange
