// Image lists as the controls that draw their pictures name them: a list
// view's SmallIcons, a toolbar's ImageList and its tools' Image, set late
// bound as form code sets them, and the picture an item's index or key finds.
#include <gtest/gtest.h>

#include "ui/ImageList.h"
#include "ui/ListView.h"
#include "ui/Tool.h"
#include "ui/Toolbar.h"

using automation::Variant;

TEST(ImageList, AnItemsIndexOrKeyFindsItsPictureAndAnythingElseFindsNone) {
    auto list = std::make_shared<ui::ImageList>();
    auto open = ui::StdPicture::create("Open", 16, 16);
    list->addImage("Open", Variant(automation::ObjectPtr(open)));
    list->addImage("Blank");  // an image without a picture
    struct Case {
        Variant which;
        bool found;
    };
    const Case cases[] = {
        {Variant(1), true},  {Variant(std::string("open")), true},
        {Variant(2), false}, {Variant(3), false},
        {Variant(0), false}, {Variant(std::string("")), false},
        {Variant(), false},  {Variant(std::string("Closed")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which.toString());
        EXPECT_EQ(list->pictureOf(c.which), c.found ? open : nullptr);
    }
}

TEST(ImageList, ListViewsAndToolbarsNameTheirImageListsLateBound) {
    auto list = std::make_shared<ui::ImageList>();
    auto view = std::make_shared<ui::ListView>();
    auto bar = std::make_shared<ui::Toolbar>();
    view->set("SmallIcons", Variant(automation::ObjectPtr(list)));
    bar->set("ImageList", Variant(automation::ObjectPtr(list)));
    bar->addTool("iNew", "新增");
    bar->tool(Variant(std::string("iNew"))).let("Image", Variant(std::string("New")));
    EXPECT_EQ(view->smallIcons(), list);
    EXPECT_EQ(view->icons(), nullptr);
    EXPECT_EQ(bar->imageList(), list);
    EXPECT_EQ(bar->tool(Variant(1)).getImage().toString(), "New");
}
