/*
 * Finds layout faults by comparing rectangles and measured captions, and returns them as text.
 * layoutFaults first checks that the form has a client area, then gathers the visible controls
 * that have windows, checks each alone against its container and caption, and finally compares
 * them in pairs. Positions are compared in the coordinates of the container, while captions are
 * compared in pixels, so widths are converted before measuring. layoutFaultsAtTwoSizes resizes the
 * form around this same check, so it changes the form while layoutFaults only reads it.
 */
#include "layoutcheck/LayoutCheck.h"

#include <algorithm>

#include "automation/CaseInsensitive.h"
#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/Line.h"
#include "ui/OptionButton.h"
#include "ui/TextMetrics.h"
#include "ui/WindowGeometry.h"

namespace layoutcheck {

using ui::CheckBox;
using ui::CommandButton;
using ui::Control;
using ui::Form;
using ui::Frame;
using ui::InputTool;
using ui::Label;
using ui::Line;
using ui::OptionButton;
using ui::TextExtent;
using ui::TwipsPerPixel;

namespace {

struct Box {
    int left, top, width, height;
    // Strict comparisons let neighbours touch: a box from 0 to 100 and one starting at 100 do not
    // overlap, because 100 < 0 + 100 is false.
    bool overlaps(const Box& o) const {
        return left < o.left + o.width && o.left < left + width && top < o.top + o.height && o.top < top + height;
    }
    // Shared edges count as inside, so a control may fill its container exactly.
    bool inside(const Box& o) const {
        return left >= o.left && top >= o.top && left + width <= o.left + o.width && top + height <= o.top + o.height;
    }
    std::string text() const {
        return "(" + std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) + "x" +
               std::to_string(height) + ")";
    }
};

std::string described(const Control& c) { return c.displayName() + " [" + c.className() + "]"; }

Box boxOf(const Control& c) {
    // A line is stored as two end points in either order. From x1 = 300 to x2 = 100 it gives left
    // 100 and width 200.
    if (auto* l = dynamic_cast<const Line*>(&c))
        return {std::min(l->x1, l->x2), std::min(l->y1, l->y2), std::abs(l->x2 - l->x1), std::abs(l->y2 - l->y1)};
    return {c.left(), c.top(), c.width(), c.height()};
}

// The area a control's children lie in, in their coordinates.
Box clientOf(const Form& form, const Control* container) {
    // No container means the control lies directly on the form, whose own scale then sets the
    // limits.
    if (!container) return {0, 0, form.scaleWidth(), form.scaleHeight()};
    return {0, 0, container->width(), container->height()};
}

// A pair matches in either order and without regard to case, so callers need not know which
// control comes first in the form.
bool onPurpose(const Control& a, const Control& b, const std::vector<Overlap>& pairs) {
    using automation::iequals;
    for (const auto& [x, y] : pairs)
        if ((iequals(x, a.displayName()) && iequals(y, b.displayName())) ||
            (iequals(x, b.displayName()) && iequals(y, a.displayName())))
            return true;
    return false;
}

// Pixels a kind draws around its caption (its width in twips, as drawn
// on a form that sets its own scale across): a button's face, a check box's
// mark, a frame's corner before its title, an input box's edit field.
struct CaptionRoom {
    std::string caption;
    int besides = 0;
    int above = 0;
    int widthTwips = 0;
};

// Fills r and returns true only when there is a caption to measure. An input box offers just the
// part left of its edit field, while the other kinds offer their whole width.
bool captionRoom(const Control& c, CaptionRoom& r) {
    if (auto* l = dynamic_cast<const Label*>(&c)) r = {l->caption(), 0, 0, ui::twipsAcross(c, c.width())};
    else if (dynamic_cast<const CommandButton*>(&c)) r = {c.captionText(), 8, 4, ui::twipsAcross(c, c.width())};
    else if (dynamic_cast<const CheckBox*>(&c) || dynamic_cast<const OptionButton*>(&c))
        r = {c.captionText(), 18, 0, ui::twipsAcross(c, c.width())};
    else if (dynamic_cast<const Frame*>(&c)) r = {c.captionText(), 16, 0, ui::twipsAcross(c, c.width())};
    else if (auto* i = dynamic_cast<const InputTool*>(&c)) r = {i->caption(), 0, 0, i->editFieldLeft()};
    else return false;
    // Access-key marks are removed before measuring so that they claim no width.
    r.caption = ui::withoutAccessKeys(r.caption);
    return !r.caption.empty();
}

void checkCaption(const Control& c, std::vector<std::string>& faults) {
    CaptionRoom room;
    if (!captionRoom(c, room)) return;
    const TextExtent need = ui::drawingTextExtent(&c.font(), room.caption);
    // Whole-number division rounds the available room down, so a part of a pixel never counts as
    // space.
    const int width = room.widthTwips / TwipsPerPixel, height = c.height() / TwipsPerPixel;
    int lines = 1;
    // The width test also guards the division below, which rounds up: text 250 pixels wide in a
    // label of 100 gives (250 + 99) / 100 = 3 lines.
    if (auto* l = dynamic_cast<const Label*>(&c); l && l->wordWrap() && width > 0)
        lines = (need.width + width - 1) / width;
    // Once a caption takes several lines its width is settled by wrapping, and only the height can
    // fail.
    const bool wide = lines == 1 ? need.width + room.besides <= width : true;
    if (!wide || lines * need.height + room.above > height)
        faults.push_back(described(c) + ": the caption \"" + room.caption + "\" needs " +
                         std::to_string(need.width + room.besides) + " x " +
                         std::to_string(lines * need.height + room.above) + " pixels, it has " + std::to_string(width) +
                         " x " + std::to_string(height));
}

}  // namespace

std::vector<std::string> layoutFaults(const Form& form, const std::vector<Overlap>& pairs) {
    std::vector<std::string> faults;
    // Without a stated client area there is nothing to measure against, so this is the only fault
    // returned.
    if (!form.hasClientArea()) return {form.name() + ": no layout (the form gives no client area)"};
    if (form.innerWidth() < form.designedClientWidth() || form.scaleHeight() < form.designedClientHeight())
        faults.push_back(form.name() + ": the client area " + std::to_string(form.innerWidth()) + " x " +
                         std::to_string(form.scaleHeight()) + " is smaller than the designed " +
                         std::to_string(form.designedClientWidth()) + " x " +
                         std::to_string(form.designedClientHeight()));
    // Borrowed pointers: the form keeps ownership of its controls.
    std::vector<const Control*> shown;
    for (const auto& c : form.controls())
        if (!c->windowless() && c->effectivelyVisible()) shown.push_back(c.get());
    for (const Control* c : shown) {
        const bool line = dynamic_cast<const Line*>(c) != nullptr;
        const Box b = boxOf(*c);
        // Lines are exempt because a horizontal one has no height and a vertical one no width.
        if (!line && (b.width <= 0 || b.height <= 0)) {
            faults.push_back(described(*c) + " has no size " + b.text());
            // Further checks of this control alone would only repeat the fault; it still takes
            // part in the pairs below.
            continue;
        }
        const Box client = clientOf(form, c->container());
        if (!b.inside(client))
            faults.push_back(described(*c) + " at " + b.text() + " lies outside " +
                             (c->container() ? c->container()->displayName() : form.name()) + " " + client.text());
        checkCaption(*c, faults);
        // An input box keeps room for its text right of its caption.
        const int editPixels = (c->width() - c->editFieldLeft()) / TwipsPerPixel;
        // The room must be at least twice the height of a line of text: 26 pixels for a height of
        // 13. The empty string is measured for its height alone. Controls whose edit field starts
        // at 0 are passed over.
        if (c->editFieldLeft() > 0 && editPixels < 2 * ui::drawingTextExtent(&c->font(), "").height)
            faults.push_back(described(*c) + ": its caption leaves " + std::to_string(editPixels) +
                             " pixels for its text");
    }
    // j starts after i, so each pair is compared once and no control with itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Control &a = *shown[i], &b = *shown[j];
            // Boxes in different containers have different origins and cannot be compared, and
            // controls on different pages of one container do not share the space.
            if (a.container() != b.container() || a.containerPage() != b.containerPage()) continue;
            // Lines may cross or border other controls without being a fault.
            if (dynamic_cast<const Line*>(&a) || dynamic_cast<const Line*>(&b)) continue;
            if (boxOf(a).overlaps(boxOf(b)) && !onPurpose(a, b, pairs))
                faults.push_back(described(a) + " " + boxOf(a).text() + " overlaps " + described(b) + " " +
                                 boxOf(b).text());
        }
    return faults;
}

std::vector<std::string> layoutFaultsAtTwoSizes(Form& form, const std::vector<Overlap>& pairs) {
    const int width = form.designedClientWidth(), height = form.designedClientHeight();
    if (!form.hasClientArea()) return layoutFaults(form, pairs);
    // The form may have been resized before the call, so the first check starts by setting the
    // designed size.
    form.resizeClient(width, height);
    auto faults = layoutFaults(form, pairs);
    if (form.sizable()) {
        // A third is added in whole numbers: 6000 x 4500 becomes 8000 x 6000.
        form.resizeClient(width + width / 3, height + height / 3);
        for (auto& f : layoutFaults(form, pairs)) faults.push_back("(larger) " + f);
        form.resizeClient(width, height);
    }
    return faults;
}

}  // namespace layoutcheck
