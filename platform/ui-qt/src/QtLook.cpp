#include "QtLook.h"

#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cmath>

#include "ui/ImageList.h"
#include "ui/StdPicture.h"

namespace uiqt {

QString withoutAccessKeys(const std::string& s) {
    QString in = qtText(s), out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'&') {
            if (i + 1 < in.size() && in[i + 1] == u'&') out += u'&';
            else if (i + 1 < in.size()) continue;
            ++i;
            continue;
        }
        out += in[i];
    }
    return out;
}

QColor colorOfOle(int32_t ole) {
    auto bits = static_cast<uint32_t>(ole);
    if (bits & 0x80000000u) {
        // The classic system colours by their index (COLOR_...).
        static const uint32_t system[] = {0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464,
                                          0x000000, 0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7,
                                          0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF,
                                          0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA,
                                          0xD7E4F2, 0x0078D7, 0xF0F0F0};
        uint32_t i = bits & 0xFFu;
        uint32_t rgb = i < sizeof(system) / sizeof(system[0]) ? system[i] : 0x000000;
        return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF));
    }
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

const char* cjkFamily() { return "Noto Sans CJK SC"; }
const char* gbFamily() { return "Noto Sans Mono CJK SC"; }

void installFontSubstitutes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The forms were designed with Windows' fonts; CJK fonts with every
    // glyph they show stand in for them. The GB fonts (宋体 above all, the
    // design font) draw a Latin letter or digit half as wide as a Chinese
    // character, and the widths of columns and boxes were measured so: the
    // CJK font that does the same stands in for them, so that "8800000001"
    // fits the column made for it.
    for (const char* name : {"宋体", "新宋体", "黑体", "楷体", "仿宋", "SimSun", "NSimSun", "SimHei"})
        QFont::insertSubstitutions(QString::fromUtf8(name), {gbFamily(), cjkFamily()});
    for (const char* name :
         {"微软雅黑", "Microsoft YaHei", "MS Sans Serif", "MS Shell Dlg", "Tahoma", "Arial", "System"})
        QFont::insertSubstitutions(QString::fromUtf8(name), {QString::fromUtf8(cjkFamily()), "Noto Serif CJK SC"});
}

QFont fontOf(const ui::StdFont& f) {
    QFont font(qtText(f.name));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 96.0 / 72.0))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikethrough);
    return font;
}

QImage imageOfPicture(const ui::StdPicture& p) {
    // The picture's pixel layout is Qt's own ARGB32.
    QImage img(p.widthPixels(), p.heightPixels(), QImage::Format_ARGB32);
    for (int y = 0; y < p.heightPixels(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < p.widthPixels(); ++x) line[x] = p.pixel(x, y);
    }
    return img;
}

QIcon iconOf(const automation::ObjectPtr& imageList, const automation::Variant& which) {
    auto* list = dynamic_cast<ui::ImageList*>(imageList.get());
    auto picture = list ? list->pictureOf(which) : nullptr;
    return picture ? QIcon(QPixmap::fromImage(imageOfPicture(*picture))) : QIcon();
}

}  // namespace uiqt
