// XWF's file, path, window and control helpers, and its late-bound face.
#include "Fixture.h"
#include "ZarVBF/XWF.h"
#include "system/TemporarySettings.h"
#include "system/VbSettings.h"
#include "ui/ComboBox.h"
#include "ui/Frame.h"
#include "ui/ListBox.h"
#include "ui/RichTextBox.h"
#include "ui/TextBox.h"

namespace zarvbf_test {

using ZarVBF::XWF;

using Helpers = ZarVBFTest;

// Each row goes through both functions, because they treat the same path differently. A dot counts
// as the start of the extension only behind the last separator, so "C:\my.dir\bill" keeps its
// whole name. fileMainName drops trailing blanks ("bill.txt  " gives "bill"), while getFileTitle
// returns them untouched. For the title a drive colon ends the path too, and a path that ends in a
// separator has an empty title.
TEST_F(Helpers, FileNames) {
    auto& x = XWF::global();
    struct Case {
        const char* file;
        const char* mainName;
        const char* title;
    };
    const Case cases[] = {
        {"C:\\data\\bill.txt", "C:\\data\\bill", "bill.txt"},
        {"/data/bill.txt", "/data/bill", "bill.txt"},
        {"C:\\my.dir\\bill", "C:\\my.dir\\bill", "bill"},
        {"/my.dir/bill", "/my.dir/bill", "bill"},
        {"bill.", "bill", "bill."},
        {".profile", "", ".profile"},
        {"bill.txt  ", "bill", "bill.txt  "},
        {"   ", "", "   "},
        {"C:bill.txt", "C:bill", "bill.txt"},
        {"C:\\data\\", "C:\\data\\", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(x.fileMainName(c.file), c.mainName) << c.file;
        EXPECT_EQ(x.getFileTitle(c.file), c.title) << c.file;
    }
}

TEST_F(Helpers, FilesAndFolders) {
    auto& x = XWF::global();
    TempFolder folder;
    auto file = folder.write("bill.txt", "x");
    EXPECT_TRUE(x.fileExists(file.string()));
    EXPECT_FALSE(x.fileExists(folder.path().string())) << "a folder is no file";
    EXPECT_FALSE(x.fileExists((folder.path() / "none.txt").string()));
    EXPECT_FALSE(x.fileExists(""));

    EXPECT_FALSE(x.createPath(""));
    EXPECT_TRUE(x.createPath(file.string())) << "an existing file's path counts as there";
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    auto deep = folder.path() / "a" / "b" / "c";
    // None of the three levels exists yet, so one call has to create "a", "a/b" and "a/b/c"; the
    // separator at the end adds no further level.
    EXPECT_TRUE(x.createPath(deep.string() + "/"));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(x.createPath((folder.path() / "a//d").string())) << "doubled separators are passed over";
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a" / "d"));
    EXPECT_FALSE(x.createPath((file / "below").string())) << "a file stands in the way";
}

// The order matters: the first two calls must run before SaveSetting, while there is no
// LocalDataPath and the argument is used. Once the setting exists it wins over the argument. The
// result ends in one separator either way: "  /srv/shop/data/ " is trimmed and keeps its own,
// "/srv/shop" gains one, and an empty argument becomes "/".
TEST_F(Helpers, DataPathComesFromTheSettings) {
    sys::TemporarySettings settings;
    auto& x = XWF::global();
    EXPECT_EQ(x.getDataPath("/var/retail"), "/var/retail/");
    EXPECT_EQ(x.getDataPath(""), "/");
    sys::SaveSetting("ovp", "Configuration", "LocalDataPath", "  /srv/shop/data/ ");
    EXPECT_EQ(x.getDataPath("/var/retail"), "/srv/shop/data/");
    sys::SaveSetting("ovp", "Configuration", "LocalDataPath", "/srv/shop");
    EXPECT_EQ(x.getDataPath(""), "/srv/shop/");
}

// The row data (10, 20) differ from the row indexes (0, 1), so a function that mixed up the two
// would be noticed. The third argument decides whether the row found is also selected, the fourth
// is the row to fall back on when nothing matches.
TEST_F(Helpers, ListRowsByDataAndByName) {
    auto form = std::make_shared<ui::Form>("frmPick");
    auto& combo = form->add<ui::ComboBox>("cboType");
    combo.addItem("普通卡");
    combo.setItemData(0, 10);
    combo.addItem("金卡");
    combo.setItemData(1, 20);
    auto& empty = form->add<ui::ListBox>("lstNone");
    auto& x = XWF::global();

    EXPECT_EQ(x.selectItemData(combo, 20), 1);
    EXPECT_EQ(combo.listIndex(), 1);
    EXPECT_EQ(x.selectItemData(combo, 10, false), 0);
    EXPECT_EQ(combo.listIndex(), 1) << "found but not selected";
    // A miss without a fallback row gives -1, and as selecting is switched off the current row 1
    // stays.
    EXPECT_EQ(x.selectItemData(combo, 99, false), -1);
    EXPECT_EQ(combo.listIndex(), 1);
    // With a fallback of 0 the miss both returns row 0 and selects it.
    EXPECT_EQ(x.selectItemData(combo, 99, true, 0), 0);
    EXPECT_EQ(combo.listIndex(), 0);
    EXPECT_EQ(x.selectItemData(empty, 99, true, 3), -1) << "an empty box gets -1 whatever the default";

    EXPECT_EQ(x.selectItemName(combo, "金卡"), 1);
    EXPECT_EQ(x.selectItemName(combo, "普通卡", false), 0);
    // The late-bound calls take the box as a Variant by reference and must find the same rows:
    // "金卡" is row 1, data 10 is row 0.
    auto late = automation::CreateObject("ZarVBF.XWF");
    Variant box(combo.shared_from_this());
    EXPECT_EQ(late->call("SelectItemName", automation::byRef(box), "金卡").toLong(), 1);
    EXPECT_EQ(late->call("SelectItemData", automation::byRef(box), 10, false).toLong(), 0);

    auto letters = std::make_shared<ui::ComboBox>();
    letters->addItem("Gold");
    EXPECT_EQ(x.selectItemName(*letters, "GOLD", true, -1), -1) << "the comparison keeps letter case";

    // An object without list members raises an error; it is not treated like an empty list, which
    // would give -1.
    auto noList = std::make_shared<automation::DynamicObject>("Label");
    EXPECT_THROW(x.selectItemData(*noList, 1), automation::AutomationError);
}

TEST_F(Helpers, TextBoxes) {
    auto form = std::make_shared<ui::Form>("frmCard");
    auto& txt = form->add<ui::TextBox>("txtName");
    auto& rich = form->add<ui::RichTextBox>("rtNote");
    auto& x = XWF::global();

    txt.setText("会员卡号");
    x.selectCtrl(txt);
    EXPECT_EQ(txt.selStart(), 0);
    // The selection is counted in characters: the four characters are 4 here, although they take
    // eight bytes where a limit counts bytes.
    EXPECT_EQ(txt.selLength(), 4);

    EXPECT_FALSE(x.isTextReadOnly(txt.self<ui::TextBox>()));
    txt.setLocked(true);
    EXPECT_TRUE(x.isTextReadOnly(txt.self<ui::TextBox>()));
    rich.setLocked(true);
    EXPECT_FALSE(x.isTextReadOnly(rich.self<ui::RichTextBox>())) << "no standard text box";
    // The name "TextBox" alone is not enough. The empty call list shows that the object is turned
    // down by its type, before its members are read.
    auto other = std::make_shared<automation::DynamicObject>("TextBox");
    EXPECT_FALSE(x.isTextReadOnly(other));
    EXPECT_TRUE(other->calls().empty()) << "other objects are not asked anything";
    // A Variant that holds no object answers False instead of raising an error.
    EXPECT_FALSE(automation::CreateObject("ZarVBF.XWF")->call("IsTextReadOnly", Variant(42)).toBool());
}

// Until setMaxLength runs, the limit of 4 means characters and the four-character text would fit.
// Afterwards each of these characters counts as two bytes, so 会员 fills the limit exactly.
TEST_F(Helpers, SetMaxLengthMakesTheLimitsCountBytes) {
    auto form = std::make_shared<ui::Form>("frmCard");
    auto& txt = form->add<ui::TextBox>("txtName");
    txt.setMaxLength(4);
    auto& frame = form->add<ui::Frame>("fraBox");  // no MaxLength: passed over
    (void)frame;
    XWF::global().setMaxLength(*form);
    EXPECT_TRUE(txt.maxLengthInBytes());
    // The answer must be queued before the typing, since the refusal shows its message while
    // userSetValue is still running.
    dialogs->thenButton(ui::vbOK);
    txt.userSetValue("会员卡号");
    EXPECT_EQ(txt.text(), "") << "eight bytes do not fit four: refused, not cut";
    txt.userSetValue("会员");
    EXPECT_EQ(txt.text(), "会员");
}

// getParentWindow climbs to the top: the text box inside the frame answers with the dialog, not
// with the frame. Once the dialog has an owner, both the text box and the dialog itself answer
// with that owner. A window with nothing above it and an unknown handle both give 0.
TEST_F(Helpers, WindowsAndTheirParents) {
    auto& x = XWF::global();
    auto main = std::make_shared<ui::Form>("frmMain");
    auto dialog = std::make_shared<ui::Form>("frmDialog");
    auto& frame = dialog->add<ui::Frame>("fraCard");
    auto& txt = dialog->add<ui::TextBox>("txtCard");
    txt.setContainer(&frame);

    EXPECT_EQ(x.getParentWindow(main->hWnd()), 0) << "a top-level window without owner";
    EXPECT_EQ(x.getParentWindow(txt.hWnd()), dialog->hWnd());
    x.setOwnerWindow(dialog->hWnd(), main->hWnd());
    EXPECT_EQ(x.getParentWindow(txt.hWnd()), main->hWnd());
    EXPECT_EQ(x.getParentWindow(dialog->hWnd()), main->hWnd());
    x.setOwnerWindow(main->hWnd(), 12345);  // no such window: nothing happens
    EXPECT_EQ(x.getParentWindow(main->hWnd()), 0);

    auto& loose = dialog->add<ui::TextBox>("txtLoose");
    // Given the handles of two controls, setParent moves the first into the second, which shows in
    // its container.
    x.setParent(loose.hWnd(), frame.hWnd());
    EXPECT_EQ(loose.container(), &frame);
    EXPECT_EQ(x.getParentWindow(12345), 0);
    EXPECT_FALSE(x.isDebuging());
}

TEST_F(Helpers, PopupMenuOpensTheBand) {
    auto band = std::make_shared<automation::DynamicObject>("Band");
    band->on("TrackPopup", [](std::span<Variant>) { return Variant(); });
    XWF::global().popupMenu(*band);
    ASSERT_EQ(band->callsOf("TrackPopup").size(), 1u);
    EXPECT_EQ(band->callsOf("TrackPopup")[0].args.size(), 2u);
    auto noBand = std::make_shared<automation::DynamicObject>("Tool");
    EXPECT_THROW(XWF::global().popupMenu(*noBand), automation::AutomationError);
}

// The ids count up from 1 in the order of this array, so Alert is 1 and IsDebuging is 35. The
// names are sorted up to SetTopWindow only; the last four follow unsorted. Putting a new name in
// its alphabetical place would shift the id of each member behind it, and a caller that holds on
// to an id would then reach a different member.
TEST_F(Helpers, TheLateBoundInterfaceKeepsItsMemberOrder) {
    const char* members[] = {
        "Alert",           "Confirm",           "FileExists",     "FileMainName",    "FixedReal",      "FixedString",
        "FixedStringR",    "GetDataPath",       "GetFileTitle",   "GetParentWindow", "HandleError",    "InputNumber",
        "InputString",     "IsEmptyStr",        "IsFraction",     "IsTextReadOnly",  "IsValidID",      "IsValidItemID",
        "LoadErrorString", "LoadErrorStringEx", "LoadString",     "PopupMenu",       "RangeError",     "RoundCurrency",
        "SelectCtrl",      "SelectItemData",    "SelectItemName", "SetMaxLength",    "SetOwnerWindow", "SetParent",
        "SetTopWindow",    "OvpSystems",        "CreatePath",     "FormatDecimal",   "IsDebuging",
    };
    auto xwf = automation::CreateObject("ZarVBF.XWF");
    automation::DispId id = 1;
    for (const char* m : members) EXPECT_EQ(xwf->idOfName(m), id++) << m;

    EXPECT_EQ(xwf->call("FixedString", "abc", 5).toString(), "abc  ");
    // The last argument lets the Chinese characters through; when it is left out, the same text is
    // refused.
    EXPECT_TRUE(xwf->call("IsValidID", "编号", 0, true).toBool());
    EXPECT_FALSE(xwf->call("IsValidID", "编号").toBool());
    // 2.345 is exact as Currency, which has four decimals, so this is a true half. It goes up to
    // 2.35, where rounding half to even would give 2.34.
    EXPECT_EQ(xwf->call("RoundCurrency", automation::Currency::fromDouble(2.345)).toCurrency(),
              automation::Currency::fromDouble(2.35));
    EXPECT_FALSE(xwf->call("IsDebuging").toBool());
}

}  // namespace zarvbf_test
