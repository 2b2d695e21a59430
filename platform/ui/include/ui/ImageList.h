#pragma once
// An image list: pictures counted from 1, by key (ListImages). Pictures are
// kept as given; the list views, tree views and toolbars that name the list
// draw them as their items' icons where a front end draws pictures.
#include <memory>

#include "ui/CollectionObject.h"
#include "ui/Control.h"
#include "ui/KeyedItems.h"
#include "ui/ListImage.h"
#include "ui/StdPicture.h"

namespace ui {

class ImageList : public Control {
public:
    bool windowless() const override { return true; }
    ImageList();
    const automation::ClassInfo& classInfo() const override;

    ListImage& addImage(const std::string& key = {}, const Variant& picture = Variant(), int index = 0);
    ListImage& image(const Variant& indexOrKey) const { return *images_.item(indexOrKey); }
    int imageCount() const { return images_.count(); }
    // The picture an item names by the image's 1-based index or key;
    // nullptr when the list has no such image or it holds no picture (an
    // item without an image names none: Empty, 0 or "").
    std::shared_ptr<StdPicture> pictureOf(const Variant& indexOrKey) const;
    std::shared_ptr<CollectionObject> listImagesObject();
    int imageWidth = 16;
    int imageHeight = 16;

private:
    void renumber();
    KeyedItems<ListImage> images_;
};

}  // namespace ui
