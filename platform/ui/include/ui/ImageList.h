#pragma once
// An image list: pictures counted from 1, by key (ListImages). Pictures are
// kept as given; nothing is drawn.
#include <memory>

#include "ui/CollectionObject.h"
#include "ui/Control.h"
#include "ui/KeyedItems.h"
#include "ui/ListImage.h"

namespace ui {

class ImageList : public Control {
public:
    ImageList();
    const automation::ClassInfo& classInfo() const override;

    ListImage& addImage(const std::string& key = {}, const Variant& picture = Variant(), int index = 0);
    ListImage& image(const Variant& indexOrKey) const { return *images_.item(indexOrKey); }
    int imageCount() const { return images_.count(); }
    std::shared_ptr<CollectionObject> listImagesObject();
    int imageWidth = 16;
    int imageHeight = 16;

private:
    void renumber();
    KeyedItems<ListImage> images_;
};

}  // namespace ui
