/*
 * Publishes an image's key, tag, picture and index to automation callers; Key and Tag can be
 * written, while Picture and Index have getters only.
 */
#include "ui/ListImage.h"

#include "automation/ClassInfo.h"

namespace ui {

const automation::ClassInfo& ListImage::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ListImage>("ListImage", [](auto& c) {
        c.property("Key", &ListImage::getKey, &ListImage::setKey);
        c.property("Tag", &ListImage::getTag, &ListImage::setTag);
        c.property("Picture", &ListImage::getPicture);
        c.property("Index", &ListImage::getIndex);
    });
    return info;
}

}  // namespace ui
