// The decimal keystroke filter, on an edit box of a form as the forms use it.
#include "Fixture.h"
#include "ZarVBF/XWF.h"
#include "ui/Keyboard.h"
#include "ui/TextBox.h"

namespace zarvbf_test {

using ZarVBF::XWF;

namespace {

struct FilterCase {
    double max;
    double min;
    int places;
    const char* text;
    int selStart;
    int selLength;
    const char* keys;
    const char* expected;
    int caret;
};

class KeyFilter : public ZarVBFTest {
protected:
    // A form whose amount box runs the filter from its KeyPress.
    std::string type(const FilterCase& c, int& caret) {
        auto form = std::make_shared<ui::Form>("frmAmount");
        auto& box = form->add<ui::TextBox>("txtAmount");
        box.onKeyPress([&box, c](int& key) { XWF::global().formatDecimal(box, key, c.max, c.min, c.places); });
        form->show();
        box.setFocus();
        box.setText(c.text);
        box.setSelStart(c.selStart);
        box.setSelLength(c.selLength);
        for (const auto& k : ui::parseSendKeys(c.keys)) ui::app().pressKey(k);
        caret = box.selStart();
        std::string text = box.text();
        form->unload();
        return text;
    }
};

TEST_F(KeyFilter, KeepsTheBoxANumberInRange) {
    const FilterCase cases[] = {
        // max, min, places, text, selStart, selLength, keys, expected, caret
        {100, 0, 10, "5", 1, 0, "-", "5", 1},            // no negatives: no sign
        {100, -100, 10, "5", 1, 0, "-", "-5", 2},        // sign put in front, caret stays after the 5
        {100, -100, 10, "-5", 2, 0, "-", "5", 1},        // and taken away again
        {100, -100, 10, "-5", 0, 0, "-", "5", 0},        // also with the caret at the start
        {100, -1000, 10, "-500", 4, 0, "-", "-500", 4},  // 500 would be above the maximum
        {100, -10, 10, "50", 2, 0, "-", "50", 2},        // -50 would be below the minimum
        {100, 10, 10, "", 0, 0, "1", "", 0},             // 1 is below the minimum
        {1000, 0, 2, "1.25", 4, 0, "3", "1.25", 4},      // two decimals at most
        {1000, 0, 10, "1.", 2, 0, "12345678901", "1.1234567890", 12},
        {1000, 0, 10, "0", 1, 0, "5", "0", 1},  // no leading zero
        {1000, 0, 10, "0", 1, 0, ".5", "0.5", 3},
        {1000, 0, 10, "", 0, 0, "12.5", "12.5", 4},
        {1000, 0, 10, "1.5", 0, 0, ".3", "1.35", 3},  // "." jumps behind the point
        {1000, 0, 10, "123", 0, 3, "7", "7", 1},      // typed over the selection
        {5, 0, 10, "123", 0, 3, "9", "", 0},          // refused, but the selection is gone
        {100, 0, 10, "50", 2, 0, "0", "50", 2},       // 500 is above the maximum
        {1000, 0, 10, "12", 2, 0, "a;/", "12", 2},    // anything else is refused
        {1000, 0, 10, "12", 2, 0, "{BS}", "1", 1},    // Backspace goes through
    };
    for (const auto& c : cases) {
        int caret = -1;
        EXPECT_EQ(type(c, caret), c.expected) << c.text << " + " << c.keys;
        EXPECT_EQ(caret, c.caret) << c.text << " + " << c.keys;
    }
}

TEST_F(KeyFilter, LateBoundTheKeyComesBackByReference) {
    auto xwf = automation::CreateObject("ZarVBF.XWF");
    auto box = std::make_shared<ui::TextBox>();
    box->setText("12");
    box->setSelStart(2);
    Variant key(static_cast<int16_t>('x'));
    xwf->call("FormatDecimal", Variant(box), automation::byRef(key), 100.0, 0.0);
    EXPECT_EQ(key.toLong(), 0);
    key = Variant(static_cast<int16_t>('3'));
    xwf->call("FormatDecimal", Variant(box), automation::byRef(key), 1000.0, 0.0, 2);
    EXPECT_EQ(key.toLong(), '3');
}

TEST_F(KeyFilter, ABoxWithoutTheMembersLeavesTheKeyAsItIs) {
    auto notABox = std::make_shared<automation::DynamicObject>("Label");
    int key = '5';
    EXPECT_NO_THROW(XWF::global().formatDecimal(*notABox, key, 100, 0));
    EXPECT_EQ(key, '5');
    key = '-';
    notABox->property("Text", Variant("5")).property("SelStart", Variant(1));
    EXPECT_NO_THROW(XWF::global().formatDecimal(*notABox, key, 100, -100));
    EXPECT_EQ(key, '-') << "no SelLength: the filter ended before cancelling";
}

}  // namespace

}  // namespace zarvbf_test
