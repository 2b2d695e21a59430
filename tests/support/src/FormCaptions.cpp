/*
 * Compares the captions a form shows with the expected rows and returns the differences as text,
 * one line each, or an empty string when they agree. A row's control text is split into a name and
 * an optional index, tab or tool key, and that part is then looked up on the form. A "*" row
 * instead asks whether at least one control has the caption.
 */
#include "testsupport/FormCaptions.h"

#include <cstdlib>
#include <optional>

#include "ui/SSTab.h"
#include "ui/TabItem.h"
#include "ui/TabStrip.h"
#include "ui/Tool.h"
#include "ui/Toolbar.h"

namespace testsupport {
namespace {

// "name", "name(3)", "name[2]" or "name!key": the control and what of it.
struct ControlRef {
    std::string name;
    // Stays -1 when the row gives no index.
    int index = -1;
    std::optional<int> tab;
    std::string tool;
};

// For "name[2]" the bracket is at 4, atoi reads "2]" from 5 and stops at the bracket, so tab
// becomes 2. A '!' is looked for first, so brackets after it belong to the tool key. Without the
// matching closing bracket at the end, the whole text stays the name.
ControlRef parsed(const std::string& text) {
    ControlRef ref;
    ref.name = text;
    if (auto bang = text.find('!'); bang != std::string::npos) {
        ref.name = text.substr(0, bang);
        ref.tool = text.substr(bang + 1);
    } else if (auto open = text.find_first_of("([");
               open != std::string::npos && text.back() == (text[open] == '(' ? ')' : ']')) {
        ref.name = text.substr(0, open);
        int n = std::atoi(text.c_str() + open + 1);
        if (text[open] == '(') ref.index = n;
        else ref.tab = n;
    }
    return ref;
}

// What the row names shows, or nothing when there is no such thing.
std::optional<std::string> shownCaption(const ui::Form& form, const std::string& text) {
    // An empty control text means the form itself.
    if (text.empty()) return form.captionText();
    ControlRef ref = parsed(text);
    ui::Control* control = form.findControl(ref.name, ref.index);
    if (!control) return std::nullopt;
    if (!ref.tool.empty()) {
        auto* toolbar = dynamic_cast<ui::Toolbar*>(control);
        if (!toolbar) return std::nullopt;
        if (!toolbar || !toolbar->hasTool(ref.tool)) return std::nullopt;
        return toolbar->tool(automation::Variant(ref.tool)).getCaption();
    }
    if (ref.tab) {
        if (auto* tabs = dynamic_cast<ui::SSTab*>(control))
            return *ref.tab < tabs->tabs() ? std::optional(tabs->tabCaption(*ref.tab)) : std::nullopt;
        // Rows count tabs from 0 but the strip is asked from 1: "[2]" fetches tab 3, which needs a
        // tabCount() of at least 3.
        if (auto* strip = dynamic_cast<ui::TabStrip*>(control))
            return *ref.tab < strip->tabCount()
                       ? std::optional(strip->tab(automation::Variant(*ref.tab + 1)).getCaption())
                       : std::nullopt;
        return std::nullopt;
    }
    return control->captionText();
}

bool hasCaption(const ui::Form& form, const std::string& caption) {
    for (const auto& c : form.controls())
        if (c->captionText() == caption) return true;
    return false;
}

}  // namespace

std::string captionDifferences(const ui::Form& form, const std::vector<CaptionRow>& rows) {
    std::string out;
    for (const auto& row : rows) {
        if (row.control == "*") {
            if (!hasCaption(form, row.caption)) out += "no control shows \"" + row.caption + "\"\n";
            continue;
        }
        auto shown = shownCaption(form, row.control);
        const std::string what = row.control.empty() ? form.className() : row.control;
        if (!shown) out += what + ": no such control\n";
        else if (*shown != row.caption) out += what + ": \"" + *shown + "\", not \"" + row.caption + "\"\n";
    }
    return out;
}

}  // namespace testsupport
