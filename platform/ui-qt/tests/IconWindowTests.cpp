// Image lists drawn: a toolbar's tools, a tree's nodes and a list view's
// items show the picture their Image / SmallIcon names in the control's
// image list, at the item's place; an item that names none shows none.
#include <QImage>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "WindowTestSupport.h"
#include "ui/Form.h"
#include "ui/ImageList.h"
#include "ui/ListView.h"
#include "ui/Node.h"
#include "ui/Toolbar.h"
#include "ui/TreeView.h"

namespace {

// pixelsOf compares whole 32-bit values, so the alpha byte must be FF: the grabbed window is
// opaque, and a colour with any other alpha would match no pixel.
constexpr uint32_t kOpenColour = 0xFFFF00FFu;    // 0xAARRGGBB: magenta
constexpr uint32_t kFolderColour = 0xFF00FFFFu;  // cyan

// One flat colour over 16 by 16 pixels makes a drawn picture countable: shown whole and unscaled,
// it gives exactly 256 pixels of that colour.
std::shared_ptr<ui::StdPicture> solidPicture(const std::string& name, uint32_t colour) {
    return ui::StdPicture::create(name, 16, 16, std::vector<uint32_t>(16 * 16, colour));
}

// Gives each kind of control one entry with a picture and one without, all drawing from the same
// image list. Pictures are named both by key ("Open") and by number, so the two ways of looking
// one up are exercised.
class IconsForm : public ui::Form {
public:
    IconsForm() : Form("IconsForm") {
        setCaption("卡类别");
        move(0, 0, 7000, 4500);
        // The order of adding matters, because numbers count from 1: "Open" is 1, which the first
        // card uses, and "Folder" is 2, which the tree's root uses.
        imgIcons.addImage("Open", automation::Variant(automation::ObjectPtr(solidPicture("Open", kOpenColour))));
        imgIcons.addImage("Folder", automation::Variant(automation::ObjectPtr(solidPicture("Folder", kFolderColour))));
        auto list = std::static_pointer_cast<automation::Object>(imgIcons.shared_from_this());
        tbrMain.move(0, 0, 6800, 600);
        tbrMain.setImageList(list);
        // The first argument is the tool's key, which the test later uses to find its button; the
        // third is not the caption.
        tbrMain.addTool("iOpen", "", "打开").setImage(automation::Variant(std::string("Open")));
        tbrMain.addTool("iClose", "关闭");
        tvTypes.move(120, 700, 3000, 3000);
        tvTypes.setImageList(list);
        auto& root = tvTypes.addNode(nullptr, 0, "Root", "卡类别", automation::Variant(2));
        // A collapsed root would leave its children undrawn and without a rectangle, so the test
        // could not count their pixels.
        root.setExpanded(true);
        tvTypes.addNode(&root, 4, "K1", "储值卡", automation::Variant(std::string("Open")));
        tvTypes.addNode(&root, 4, "K2", "积分卡");
        lvCards.move(3300, 700, 3500, 3000);
        lvCards.setSmallIcons(list);
        lvCards.addColumn("卡号");
        lvCards.addItem("00001", "C1").setSmallIcon(automation::Variant(1));
        lvCards.addItem("00002", "C2");
    }
    ui::ImageList& imgIcons = add<ui::ImageList>("imgIcons");
    ui::Toolbar& tbrMain = add<ui::Toolbar>("tbrMain");
    ui::TreeView& tvTypes = add<ui::TreeView>("tvTypes");
    ui::ListView& lvCards = add<ui::ListView>("lvCards");
};

class IconWindows : public uiqttest::WindowsTest {
protected:
    // Pixels of the colour inside a rectangle of `w`, as the window draws them.
    int pixelsOf(QWidget& form, QWidget& w, QRect r, uint32_t colour) {
        // The whole form is grabbed, not `w` alone, so a picture counts only where the window
        // really shows it. Coordinates are used directly as image pixels, which holds at a device
        // pixel ratio of 1.
        QImage shot = form.grab().toImage();
        QRect inForm(w.mapTo(&form, r.topLeft()), r.size());
        // QRect's bottom and right are the last pixels inside it, hence the <= in the loops: a
        // rectangle with top 10 and height 16 covers rows 10 to 25. An empty rectangle counts 0.
        int n = 0;
        for (int y = inForm.top(); y <= inForm.bottom(); ++y)
            for (int x = inForm.left(); x <= inForm.right(); ++x)
                if (shot.pixel(x, y) == colour) ++n;
        return n;
    }
};

TEST_F(IconWindows, ToolsNodesAndItemsDrawThePicturesTheirImageListHolds) {
    auto f = std::make_shared<IconsForm>();
    f->show();
    windows.repaintNow();
    QWidget& form = window(*f);
    // The comparisons are for equality, so a picture that is clipped, scaled or blended with its
    // background fails just as a missing one does.
    constexpr int kWholeIcon = 16 * 16;

    auto* open = widget(f->tbrMain).findChild<QToolButton*>("iOpen");
    auto* close = widget(f->tbrMain).findChild<QToolButton*>("iClose");
    ASSERT_TRUE(open && close);
    EXPECT_EQ(pixelsOf(form, *open, open->rect(), kOpenColour), kWholeIcon);
    EXPECT_EQ(pixelsOf(form, *close, close->rect(), kOpenColour), 0);
    EXPECT_EQ(close->text(), QString::fromUtf8("关闭"));

    auto& tree = static_cast<QTreeWidget&>(widget(f->tvTypes));
    QTreeWidgetItem* root = tree.topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    // visualItemRect answers in the viewport's coordinates, so the calls below pass
    // tree.viewport() and not the tree itself, whose origin can differ by a frame or header.
    auto nodeArea = [&](QTreeWidgetItem* item) { return tree.visualItemRect(item); };
    EXPECT_EQ(pixelsOf(form, *tree.viewport(), nodeArea(root), kFolderColour), kWholeIcon);          // by index
    EXPECT_EQ(pixelsOf(form, *tree.viewport(), nodeArea(root->child(0)), kOpenColour), kWholeIcon);  // by key
    EXPECT_EQ(pixelsOf(form, *tree.viewport(), nodeArea(root->child(1)), kOpenColour), 0);

    auto& list = static_cast<QTreeView&>(widget(f->lvCards));
    auto itemArea = [&](int row) { return list.visualRect(list.model()->index(row, 0)); };
    EXPECT_EQ(pixelsOf(form, *list.viewport(), itemArea(0), kOpenColour), kWholeIcon);
    EXPECT_EQ(pixelsOf(form, *list.viewport(), itemArea(1), kOpenColour), 0);

    // A picture changed by form code is drawn after the next change.
    f->tvTypes.node(automation::Variant(std::string("K2"))).setImage(automation::Variant(std::string("Folder")));
    // The node was changed directly by the test and not in answer to input, so an action that does
    // nothing is run to give the window its occasion to take up the change.
    ui::app().userAction([] {});
    windows.repaintNow();
    // The item is looked up again from the tree instead of being kept from above, so the check
    // does not depend on the same item object surviving the update.
    EXPECT_EQ(pixelsOf(form, *tree.viewport(), nodeArea(tree.topLevelItem(0)->child(1)), kFolderColour), kWholeIcon);
}

}  // namespace
