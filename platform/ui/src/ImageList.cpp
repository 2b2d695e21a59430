/*
 * Keeps a list of pictures that can be looked up by key or by a position counted from 1, and
 * offers it to automation as a collection. Adding and removing go through renumber, so each
 * image's index matches its place in the list.
 */
#include "ui/ImageList.h"

#include "automation/ClassInfo.h"

namespace ui {

ImageList::ImageList() : Control("ImageList") { setTabStop(false); }

ListImage& ImageList::addImage(const std::string& key, const Variant& picture, int index) {
    auto i = std::make_shared<ListImage>();
    i->keyName = key;
    i->picture = picture;
    images_.insert(i, index);
    renumber();
    return *i;
}

// Gives null for a position out of range, for an argument that is neither text nor number, and for
// an image whose picture isn't a StdPicture. Position 1 reads element 0; position 3 in a list of
// two gives null.
std::shared_ptr<StdPicture> ImageList::pictureOf(const Variant& indexOrKey) const {
    std::shared_ptr<ListImage> image;
    if (indexOrKey.isString()) {
        image = images_.findKey(indexOrKey.str());
    } else if (indexOrKey.isNumber()) {
        const int i = indexOrKey.toLong();
        if (i >= 1 && i <= images_.count()) image = images_.all()[static_cast<size_t>(i - 1)];
    }
    if (!image || !image->picture.isObject()) return nullptr;
    return std::dynamic_pointer_cast<StdPicture>(image->picture.toObject());
}

void ImageList::renumber() {
    int n = 1;
    for (auto& i : images_.all()) i->index = n++;
}

// The collection holds no images itself: its operations work on this list directly, and it is
// given only a weak reference to it.
std::shared_ptr<CollectionObject> ImageList::listImagesObject() {
    CollectionObject::Operations ops;
    ops.count = [this] { return imageCount(); };
    ops.item = [this](const Variant& k) { return Variant(images_.item(k)); };
    ops.add = [this](std::span<Variant> a) {
        // The arguments come as index, key and picture, and all three slots must be there, with
        // omitted ones marked as missing. A missing index is passed on as 0.
        int index = a[0].isMissing() ? 0 : a[0].toLong();
        std::string key = a[1].isMissing() ? std::string() : a[1].toString();
        return Variant(addImage(key, a[2].isMissing() ? Variant() : a[2], index).shared_from_this());
    };
    ops.remove = [this](const Variant& k) {
        images_.remove(k);
        renumber();
    };
    ops.clear = [this] { images_.clear(); };
    return std::make_shared<CollectionObject>("ListImages", weak_from_this(), std::move(ops));
}

const automation::ClassInfo& ImageList::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("ImageList");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<ImageList> c(i);
        c.raw("ListImages", 0, 0, [](ImageList& s, std::span<Variant>) { return Variant(s.listImagesObject()); });
        c.raw("ImageWidth", 0, 0, [](ImageList& s, std::span<Variant>) { return Variant(s.imageWidth); });
        c.raw("ImageHeight", 0, 0, [](ImageList& s, std::span<Variant>) { return Variant(s.imageHeight); });
        return i;
    }();
    return info;
}

}  // namespace ui
