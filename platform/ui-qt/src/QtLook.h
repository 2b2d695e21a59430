#pragma once
// How the model's looks become Qt's: twips to pixels, OLE colours (system
// colours included), fonts (the design fonts stand in by a CJK font) and
// UTF-8 texts, pictures.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <string>

#include "automation/Variant.h"
#include "ui/Control.h"
#include "ui/StdFont.h"
#include "ui/WindowGeometry.h"

class QIcon;
class QImage;

namespace ui {
class StdPicture;
}

namespace uiqt {

// 15 twips to a logical pixel at 96 dpi; Qt scales logical pixels on
// high-dpi screens.
inline int pixelsOfTwips(int twips) { return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15); }

// The control's rectangle in its container's (or form's) client area.
// Across through the form's own scale, if it has one (ui::twipsAcross).
inline QRect rectOfControl(const ui::Control& c) {
    return QRect(pixelsOfTwips(ui::twipsAcross(c, c.left())), pixelsOfTwips(c.top()),
                 pixelsOfTwips(ui::twipsAcross(c, c.width())), pixelsOfTwips(c.height()));
}

inline QString qtText(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string utf8Of(const QString& s) { return s.toUtf8().toStdString(); }

// A caption with VB's access-key "&" becomes Qt's (the same mark); "&&" stays.
inline QString captionText(const std::string& s) { return qtText(s); }
// A label's caption drawn as plain text: the access-key marks taken out.
QString withoutAccessKeys(const std::string& s);

// An OLE colour 0x00BBGGRR, or a system colour (high bit set) by its index.
QColor colorOfOle(int32_t ole);

// The font a control's StdFont stands for: the family (or the CJK font for
// the design fonts, which Linux does not have), the size in pixels at 96 dpi.
QFont fontOf(const ui::StdFont& f);
// Makes the design fonts' names resolve to the CJK font (once per process).
void installFontSubstitutes();
// The families standing in for the design fonts: the GB fonts (宋体, its
// Latin half as wide as its Chinese) and the others.
const char* gbFamily();
const char* cjkFamily();

// A picture's pixels (0xAARRGGBB) as an image, transparent where the
// picture gives none.
QImage imageOfPicture(const ui::StdPicture& p);
// The icon of an item that names an image (`which`: its index or key) of an
// image list (a ui::ImageList); a null icon when there is no list, no such
// image or no picture in it.
QIcon iconOf(const automation::ObjectPtr& imageList, const automation::Variant& which);

}  // namespace uiqt
