#pragma once
// What a test (or a person looking into a drawing fault) checks of a form's
// window against the model: every control the model shows is drawn, at its
// geometry, with its text, and texts outside ASCII are drawn with the
// font's glyphs (no empty boxes). Each function answers the faults found,
// one line each, empty when there are none. (The layout itself, which the
// drawing follows, is the tests' layout check: layoutcheck/LayoutCheck.h.)
//
//   QImage shot = frontEnd.windowOf(*form)->grab().toImage();
//   EXPECT_EQ(uiqt::differencesFromModel(frontEnd, *form, shot), std::vector<std::string>{});
//   EXPECT_EQ(uiqt::missingGlyphs(frontEnd, *form, shot), std::vector<std::string>{});
//
// Needs Qt's headers (link Qt6::Widgets).
#include <QImage>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "uiqt/WindowsFrontEnd.h"

namespace ui {
class Control;
class Form;
}  // namespace ui

namespace uiqt {

// The window drawn at another size than the form's client area, controls
// drawn elsewhere than the model places them, shown while hidden (or hidden
// while shown), with another text than the model's, or not drawn at all in
// `shot` (the window grabbed); buttons that show neither caption nor
// picture; labels whose caption is cut at the bottom.
std::vector<std::string> differencesFromModel(const WindowsFrontEnd& frontEnd, ui::Form& form, const QImage& shot);

// The cells in sight of a grid's columns (by their titles) whose texts are
// wider than the column draws them.
std::vector<std::string> cutCells(const WindowsFrontEnd& frontEnd, const ui::Control& grid,
                                  const std::vector<QString>& columns);

// The columns of a grid not drawn once in their places: a frozen column
// slid out of its place, or a column drawn in the frozen part as well as
// beside it (and the same of rows).
std::vector<std::string> misdrawnColumns(const WindowsFrontEnd& frontEnd, const ui::Control& grid);

// The cells in sight of a grid whose figures (in `figure`'s judgement, by
// the cell's model column and row, from 0) do not stand right in their cells
// in `shot`, the grid's drawing (QWidget::grab).
std::vector<std::string> figuresNotRight(const WindowsFrontEnd& frontEnd, const ui::Control& grid, const QImage& shot,
                                         const std::function<bool(int column, int row, const QString& text)>& figure);

// Captions and texts outside ASCII whose characters the control's font has
// no glyph for, or whose drawing in `shot` differs from the same text drawn
// by the font.
std::vector<std::string> missingGlyphs(const WindowsFrontEnd& frontEnd, ui::Form& form, const QImage& shot);

}  // namespace uiqt
