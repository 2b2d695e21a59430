/*
 * Exposes a font's name, size and style flags to late-bound callers through one table shared by
 * all fonts; Name is the default property, so using the font object as a plain value means its
 * name.
 */
#include "ui/StdFont.h"

#include "automation/ClassInfo.h"

namespace ui {

const automation::ClassInfo& StdFont::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<StdFont>("StdFont", [](auto& c) {
        c.property("Name", &StdFont::getName, &StdFont::setName).asDefault();
        c.property("Size", &StdFont::getSize, &StdFont::setSize);
        c.property("Bold", &StdFont::getBold, &StdFont::setBold);
        c.property("Italic", &StdFont::getItalic, &StdFont::setItalic);
        c.property("Underline", &StdFont::getUnderline, &StdFont::setUnderline);
        c.property("Strikethrough", &StdFont::getStrikethrough, &StdFont::setStrikethrough);
    });
    return info;
}

}  // namespace ui
