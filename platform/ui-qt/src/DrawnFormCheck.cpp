/*
 * Checks a form as Qt has drawn it against the runtime's model of it and reports the differences
 * as lines of text; an empty list means none was found. The functions do not depend on one
 * another: one goes through a form's controls for place, visibility and text, one compares labels
 * with what their font draws, and three look at a grid's cells and frozen panes. Those that take a
 * picture cut parts out of it with regionOf, so it must show the window as it stands, or the grid
 * alone in figuresNotRight.
 */
#include "uiqt/DrawnFormCheck.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QStyle>

#include <map>

#include "CaptionLabel.h"
#include "ControlWidgets.h"
#include "FrozenTableView.h"
#include "QtLook.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Line.h"

namespace uiqt {

namespace {

std::string described(const ui::Control& c) { return c.displayName() + " [" + c.className() + "]"; }

std::string rectText(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

// Where the model puts the control in the form's client area.
QRect placeOnForm(const ui::Control& c) {
    QRect r = rectOfControl(c);
    // rectOfControl is relative to the container, so the corners of the containers are added going
    // outwards: a label at (10,5) in a frame at (100,50) stands at (110,55).
    for (const ui::Control* k = c.container(); k; k = k->container()) r.translate(rectOfControl(*k).topLeft());
    return r;
}

// Serves as a guess at the background, which holds while no ink colour covers more than the
// ground. On a tie the lowest colour value wins, as the map is sorted and only a greater count
// replaces the best.
QRgb commonestColour(const QImage& img) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++counts[img.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most) {
            best = colour;
            most = n;
        }
    return best;
}

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Where a label draws its text, and how.
QRect textRectOf(const QLabel& label) {
    if (auto* caption = dynamic_cast<const CaptionLabel*>(&label)) return caption->textRect();
    return QRect(QPoint(0, 0), label.size());
}
int textFlagsOf(const QLabel& label) {
    return static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
}

// A label's text drawn as the label draws it, on a ground a few lines
// taller than the label: ink below the label's height is cut off in it.
bool cutAtBottom(const QLabel& label, const QString& text) {
    QImage tall(label.width(), label.height() + 3 * label.fontMetrics().height(), QImage::Format_RGB32);
    tall.fill(Qt::white);
    {
        QPainter p(&tall);
        p.setFont(label.font());
        p.setPen(Qt::black);
        p.drawText(textRectOf(label), textFlagsOf(label), text);
    }
    for (int y = label.height(); y < tall.height(); ++y)
        for (int x = 0; x < tall.width(); ++x)
            if (qGray(tall.pixel(x, y)) < 160) return true;
    return false;
}

bool uniform(const QImage& img) {
    if (img.isNull()) return true;
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != first) return false;
    return true;
}

QImage regionOf(const QImage& shot, const QRect& r) {
    // The shot is in device pixels (2 per pixel on a high-dpi screen).
    const qreal dpr = shot.devicePixelRatio();
    // At 2 device pixels per pixel (10,5 100x20) becomes (20,10 200x40). What lies outside the
    // shot comes back from copy as zero pixels, which would be taken for drawing, so the callers
    // clip or skip such places first.
    const QRect device((QPointF(r.topLeft()) * dpr).toPoint(), (QSizeF(r.size()) * dpr).toSize());
    return shot.copy(device).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// Goes through the form's controls and collects the faults rather than stopping at the first; only
// a form without a window ends it at once. A control whose widget is missing or wrongly shown gets
// that one fault, as its place and text would tell nothing more.
std::vector<std::string> differencesFromModel(const WindowsFrontEnd& frontEnd, ui::Form& form, const QImage& shot) {
    QWidget* window = frontEnd.windowOf(form);
    if (!window) return {form.name() + " has no window"};
    std::vector<std::string> faults;
    const QSize client(pixelsOfTwips(form.innerWidth()), pixelsOfTwips(form.scaleHeight()));
    if (window->size() != client)
        faults.push_back(form.name() + " is drawn " + std::to_string(window->width()) + " x " +
                         std::to_string(window->height()) + " pixels, its client area is " +
                         std::to_string(client.width()) + " x " + std::to_string(client.height()));
    for (const auto& c : form.controls()) {
        if (showsNothing(*c)) continue;
        QWidget* w = frontEnd.widgetOf(*c);
        const bool shown = c->effectivelyVisible();
        if (!w) {
            if (shown) faults.push_back(described(*c) + " has no widget");
            continue;
        }
        // isVisibleTo asks whether the widget would show if the window did, so a window not on the
        // screen does not make all its controls count as hidden.
        if (w->isVisibleTo(window) != shown) {
            faults.push_back(described(*c) + (shown ? " is not shown" : " is shown while hidden"));
            continue;
        }
        if (!shown) continue;
        const QRect actual(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!dynamic_cast<ui::Line*>(c.get()) && actual != placeOnForm(*c))
            faults.push_back(described(*c) + " is at " + rectText(actual) + ", the form has it at " +
                             rectText(placeOnForm(*c)));
        auto expected = expectedTextOf(*c);
        if (expected && shownTextOf(*w) != *expected)
            faults.push_back(described(*c) + " shows \"" + utf8Of(shownTextOf(*w)) + "\", the form \"" +
                             utf8Of(*expected) + "\"");
        // Only a control in sight, under no other, must show something there.
        const QRect inSight = actual.intersected(window->rect());
        // The visible region leaves out what other widgets hide and what a container clips, so a
        // control even partly hidden counts as covered and is not tested for being drawn.
        const bool covered = w->visibleRegion() != QRegion(w->rect());
        if (expected && !expected->trimmed().isEmpty() && !inSight.isEmpty() && !covered &&
            uniform(regionOf(shot, inSight)))
            faults.push_back(described(*c) + " is not drawn (its place is one colour)");
        // A button shows what it does (a lookup button its "...").
        if (dynamic_cast<ui::CommandButton*>(c.get()) && expected && expected->trimmed().isEmpty())
            faults.push_back(described(*c) + " shows neither caption nor picture");
        // A label's caption stands whole in it, nothing of it below its bottom.
        auto* label = dynamic_cast<QLabel*>(w);
        if (label && dynamic_cast<ui::Label*>(c.get()) && expected && !expected->trimmed().isEmpty() &&
            cutAtBottom(*label, *expected))
            faults.push_back(described(*c) + ": its caption \"" + utf8Of(*expected) + "\" is cut at the bottom");
    }
    return faults;
}

// Looks for texts wider than their cells in the columns with the given header titles. Only cells
// at least partly in the viewport are measured, so rows scrolled away are not covered.
std::vector<std::string> cutCells(const WindowsFrontEnd& frontEnd, const ui::Control& grid,
                                  const std::vector<QString>& columns) {
    auto* view = dynamic_cast<QAbstractItemView*>(frontEnd.widgetOf(grid));
    if (!view) return {grid.displayName() + " is no grid drawn"};
    std::vector<std::string> faults;
    const QAbstractItemModel& model = *view->model();
    // The room an item view leaves its text: the cell less a margin each side.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QFontMetrics metrics(view->font());
    for (const QString& title : columns) {
        int col = 0;
        while (col < model.columnCount() && model.headerData(col, Qt::Horizontal).toString() != title) ++col;
        if (col == model.columnCount()) {
            faults.push_back(grid.displayName() + " has no column " + utf8Of(title));
            continue;
        }
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex cell = model.index(row, col);
            const QRect place = view->visualRect(cell);
            if (!place.isValid() || !view->viewport()->rect().intersects(place)) continue;
            const QString text = model.data(cell).toString();
            // With a margin of 3, a text 60 pixels wide needs 66, so a cell of 66 passes and one
            // of 64 is reported.
            if (metrics.horizontalAdvance(text) + 2 * margin > place.width())
                faults.push_back(grid.displayName() + " row " + std::to_string(row + 1) + ", " + utf8Of(title) +
                                 ": \"" + utf8Of(text) + "\" needs " +
                                 std::to_string(metrics.horizontalAdvance(text) + 2 * margin) + " pixels, it has " +
                                 std::to_string(place.width()));
        }
    }
    return faults;
}

std::vector<std::string> misdrawnColumns(const WindowsFrontEnd& frontEnd, const ui::Control& grid) {
    auto* view = dynamic_cast<FrozenTableView*>(frontEnd.widgetOf(grid));
    if (!view) return {};
    std::vector<std::string> faults;
    auto checkPane = [&](QTableView* pane, QHeaderView& header, int frozen, const char* what) {
        if (!pane) return;
        const int span =
            header.orientation() == Qt::Horizontal ? pane->viewport()->width() : pane->viewport()->height();
        for (int i = 0; i < header.count(); ++i) {
            if (header.isSectionHidden(i)) continue;
            const int at = header.sectionViewportPosition(i);
            // With one frozen column of 80 in a pane 80 wide, the second starts at 80 and is out
            // of sight; in a pane of 100 its first 20 pixels would show and be reported.
            const bool inSight = at < span && at + header.sectionSize(i) > 0;
            // sectionPosition leaves the scroll offset out and sectionViewportPosition takes it
            // off, so the two differ as soon as the pane has scrolled: at an offset of 30 the
            // first column stands at -30 instead of 0.
            if (i < frozen && at != header.sectionPosition(i))
                faults.push_back(grid.displayName() + ": frozen " + what + " " + std::to_string(i + 1) +
                                 " slid from its place");
            else if (i >= frozen && inSight)
                faults.push_back(grid.displayName() + ": " + what + " " + std::to_string(i + 1) +
                                 " drawn in the frozen part as well as beside it");
        }
    };
    if (QTableView* pane = view->columnsPane())
        checkPane(pane, *pane->horizontalHeader(), view->frozenColumns(), "column");
    if (QTableView* pane = view->rowsPane()) checkPane(pane, *pane->verticalHeader(), view->frozenRows(), "row");
    return faults;
}

// Finds figures that do not stand at the right of their cells, judged by the ink in the picture
// rather than by the alignment set. The caller's figure, called with column, row and trimmed text
// in that order, says which cells count; the others are passed over.
std::vector<std::string> figuresNotRight(const WindowsFrontEnd& frontEnd, const ui::Control& grid, const QImage& shot,
                                         const std::function<bool(int, int, const QString&)>& figure) {
    auto* view = dynamic_cast<QAbstractItemView*>(frontEnd.widgetOf(grid));
    if (!view) return {grid.displayName() + " is no grid drawn"};
    std::vector<std::string> faults;
    const QAbstractItemModel& model = *view->model();
    // visualRect counts from the viewport, the shot from the corner of the view, so the room of
    // headers and frame has to be added. The shot is thus one of the grid itself, not of its
    // window.
    const QRect port = view->viewport()->geometry();
    const qreal ratio = shot.devicePixelRatio();
    for (int row = 0; row < model.rowCount(); ++row)
        for (int col = 0; col < model.columnCount(); ++col) {
            const QModelIndex cell = model.index(row, col);
            const QString text = model.data(cell).toString().trimmed();
            if (text.isEmpty() || !figure(col, row, text)) continue;
            QRect place = view->visualRect(cell);
            if (!place.isValid()) continue;
            place.translate(port.topLeft());
            if (!port.contains(place)) continue;  // partly out of sight
            const QImage drawn = regionOf(shot, place);
            const QRgb background = commonestColour(drawn);
            int left = drawn.width(), right = -1;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (drawn.pixel(x, y) != background) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            if (right < 0) continue;
            const int rightGap = drawn.width() - 1 - right, leftGap = left;
            // The gaps are in device pixels, so the limits are scaled. At a ratio of 2 a right gap
            // of 17 is over 16 and is reported; so is a left gap of 5 with a right one of 8, as 5
            // + 2 < 8. Equal small gaps pass, as where a figure fills its cell.
            if (rightGap > 8 * ratio || leftGap + ratio < rightGap)
                faults.push_back(grid.displayName() + " row " + std::to_string(row + 1) + ", column " +
                                 std::to_string(col + 1) + ": \"" + utf8Of(text) + "\" stands " +
                                 std::to_string(leftGap) + " pixels from the left and " + std::to_string(rightGap) +
                                 " from the right");
            // A column standing wrong would repeat in row after row, so eight faults are enough.
            if (faults.size() >= 8) return faults;
        }
    return faults;
}

// Only texts with a character beyond ASCII are looked at. The font is asked first for the glyphs,
// then a label in full sight is compared with the same text drawn here; a fault in the first test
// does not stop the second.
std::vector<std::string> missingGlyphs(const WindowsFrontEnd& frontEnd, ui::Form& form, const QImage& shot) {
    std::vector<std::string> faults;
    QWidget* window = frontEnd.windowOf(form);
    if (!window) return {form.name() + " has no window"};
    for (const auto& c : form.controls()) {
        QWidget* w = frontEnd.widgetOf(*c);
        auto text = expectedTextOf(*c);
        if (!w || !text || !c->effectivelyVisible()) continue;
        bool wide = false;
        for (QChar ch : *text) wide = wide || ch.unicode() > 0x7F;
        if (!wide) continue;
        // QRawFont is the one font itself, without the fallback fonts Qt would draw a missing
        // character from.
        const QRawFont raw = QRawFont::fromFont(w->font());
        // toUcs4 joins surrogate pairs, so a character outside the basic plane is asked for as
        // one. The first missing glyph is enough for a control.
        for (uint ch : text->toUcs4())
            if (ch > 0x7F && !QChar::isSpace(ch) && !raw.supportsCharacter(ch)) {
                faults.push_back(described(*c) + ": the font " + utf8Of(raw.familyName()) + " has no glyph for \"" +
                                 utf8Of(QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1)) + "\"");
                break;
            }
        auto* label = dynamic_cast<QLabel*>(w);
        if (!label) continue;
        // The caption as the font draws it, on the label's background, against
        // what the window shows there.
        const QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
        // Partly out of sight (outside the window or its container, under
        // another control): nothing whole to compare.
        if (!window->rect().contains(place) || w->visibleRegion() != QRegion(w->rect())) continue;
        const QImage drawn = regionOf(shot, place);
        const QRgb background = commonestColour(drawn);
        QImage reference(drawn.size(), QImage::Format_RGB32);
        reference.setDevicePixelRatio(shot.devicePixelRatio());
        reference.fill(background);
        {
            QPainter p(&reference);
            p.setFont(label->font());
            p.setPen(label->palette().color(QPalette::WindowText));
            p.drawText(textRectOf(*label), textFlagsOf(*label), *text);
        }
        int ink = 0, differing = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x) {
                const QRgb a = reference.pixel(x, y), b = drawn.pixel(x, y);
                // Ink is counted where either picture leaves the ground, so text missing from one
                // still counts. Two pixels within 40 of the ground are at most 80 apart, under the
                // 96 below, so a differing pixel is always ink too; changed tolerances must keep
                // this.
                if (!near(a, background, 40) || !near(b, background, 40)) ++ink;
                if (!near(a, b, 96)) ++differing;
            }
        // Without ink there is nothing to compare, so that case comes first. Otherwise more than a
        // tenth must differ: of 500 ink pixels 50 may, and 51 are a fault.
        if (ink == 0) faults.push_back(described(*c) + ": the font draws nothing for \"" + utf8Of(*text) + "\"");
        else if (differing * 10 > ink)
            faults.push_back(described(*c) + ": " + std::to_string(differing) + " of " + std::to_string(ink) +
                             " ink pixels differ from the font's drawing of \"" + utf8Of(*text) + "\"");
    }
    return faults;
}

}  // namespace uiqt
