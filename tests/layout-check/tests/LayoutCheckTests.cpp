// The tests' layout check: it finds a form without a layout, controls
// without a size, outside their container or over each other, and captions
// cut; overlaps placed on purpose and hidden controls are no fault.
#include <gtest/gtest.h>

#include <functional>

#include "layoutcheck/LayoutCheck.h"
#include "ui/CheckBox.h"
#include "ui/FormGeometry.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

using namespace ui;
using layoutcheck::layoutFaults;

namespace {

const std::vector<std::string> kNoFaults;

}  // namespace

// Each row gets its own Session and a form laid out without faults, which spoil then changes
// before layoutFaults runs. A row pins down the text of the first fault reported, not how many
// there are.
TEST(LayoutCheck, FindsEachKindOfFault) {
    struct Case {
        const char* what;
        std::function<void(Form&, Label&, TextBox&, Frame&)> spoil;
        const char* fault;  // a part of the one fault found ("": none)
    };
    const Case cases[] = {
        {"laid out", [](Form&, Label&, TextBox&, Frame&) {}, ""},
        {"every control at 0,0",
         [](Form&, Label& l, TextBox& t, Frame& fr) {
             // With all three in one corner the label, the text box and the frame cover each
             // other; the check box stays where it was in the frame.
             l.move(0, 0);
             t.move(0, 0);
             fr.move(0, 0);
         },
         "overlaps"},
        {"no size", [](Form&, Label&, TextBox& t, Frame&) { t.setWidth(0); }, "txtName [TextBox] has no size"},
        {"outside the form", [](Form&, Label&, TextBox& t, Frame&) { t.setLeft(5000); }, "lies outside frmCheck"},
        {"outside its frame", [](Form&, Label&, TextBox&, Frame& fr) { fr.setWidth(1000); }, "lies outside fra"},
        {"caption cut", [](Form&, Label& l, TextBox&, Frame&) { l.setWidth(300); }, "the caption \"会员姓名:\" needs"},
        {"caption too low", [](Form&, Label& l, TextBox&, Frame&) { l.setHeight(90); }, "lblName [Label]: the caption"},
        {"caption squeezed by the form's own scale across",
         [](Form& f, Label&, TextBox&, Frame&) { f.setScaleWidth(24000); }, "the caption \"会员姓名:\" needs"},
        {"window smaller than designed", [](Form& f, Label&, TextBox&, Frame&) { f.resizeClient(4000, 2000); },
         "smaller than the designed 6000 x 3000"},
    };
    {
        Session s;
        Form bare("frmBare");
        // The form never had setClientArea called, and the whole message is compared here, not a
        // part of it.
        EXPECT_EQ(layoutFaults(bare), (std::vector<std::string>{"frmBare: no layout (the form gives no client area)"}));
    }
    for (const auto& c : cases) {
        Session s;
        Form f("frmCheck");
        auto& lbl = f.add<Label>("lblName");
        auto& txt = f.add<TextBox>("txtName");
        auto& fra = f.add<Frame>("fra");
        auto& chk = f.add<CheckBox>("chk");
        lbl.setCaption("会员姓名:");
        fra.setCaption("其他");
        chk.setCaption("启用");
        // The designed size that the last row's message quotes. It is also the bound for the text
        // box moved to 5000, which is 2400 wide and so would end at 7400.
        f.setClientArea(6000, 3000);
        // Nothing touches here: the label ends at 1320 and the text box starts at 1440, and both
        // end above the frame's top at 600. A changed number can add a fault to every row.
        place({{lbl, 120, 150, 1200, 255}, {txt, 1440, 120, 2400, 300}, {fra, 120, 600, 5000, 1200}});
        // The check box spans 240 to 2240 across, so it fits the frame's width of 5000 but not the
        // 1000 that one row sets.
        placeIn(fra, {{chk, 240, 300, 2000, 255}});
        c.spoil(f, lbl, txt, fra);
        const auto faults = layoutFaults(f);
        if (!*c.fault) {
            EXPECT_EQ(faults, kNoFaults) << c.what;
            continue;
        }
        // ASSERT rather than EXPECT, since front() on an empty vector is undefined; a failure here
        // ends the test before the remaining rows.
        ASSERT_FALSE(faults.empty()) << c.what;
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.what << ": " << faults.front();
    }
}

TEST(LayoutCheck, OverlapsPlacedOnPurposeAndHiddenControlsAreNoFault) {
    Session s;
    Form f("frmOver");
    auto& back = f.add<Label>("lblBack");
    auto& front = f.add<Label>("lblFront");
    auto& hidden = f.add<TextBox>("txtHidden");
    f.setClientArea(3000, 1000);
    // The front label lies wholly on the back one, and the text box starts at the same corner as
    // the front label, so it would overlap both if it counted.
    place({{back, 0, 0, 3000, 1000}, {front, 120, 120, 1200, 255}, {hidden, 120, 120, 1200, 300}});
    hidden.setVisible(false);
    EXPECT_EQ(layoutFaults(f, {{"lblFront", "lblBack"}}), kNoFaults);
    // Without the allowed pair the two labels are the one fault left; the hidden text box adds
    // none.
    EXPECT_EQ(layoutFaults(f).size(), 1u);
}
