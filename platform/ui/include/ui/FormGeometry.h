#pragma once
// A form's geometry as data: the client area it is designed with and each
// control's Left/Top/Width/Height (twips) inside its container: the form,
// a frame or picture box, or one page of a tab control (whose coordinates
// start at the tab control's top left corner, above its tabs).
//
//   frmCardEdit::frmCardEdit() : Form("frmCardEdit") {
//       setClientArea(7335, 5880);                 // twips, without border and caption bar
//       setBorderStyle(1);                         // fixed single: a person cannot resize it
//       ui::place({{lblName, 120, 150, 900, 255},  // on the form
//                  {txtName, 1080, 120, 2400, 300},
//                  {cmdOK, 4800, 5400, 1095, 360}});
//       ui::placeIn(fraMore, {{optMale, 240, 300, 900, 255}});   // inside a frame
//       ui::placeIn(sstDetail, 1, {{grdRows, 120, 450, 6000, 2400}});  // page 1 of a tab control
//       // A control array in its order, four to a row: a column every quarter
//       // of 7200 twips, rows 400 apart, each box 240 narrower than its column.
//       ui::placeInRows(ui::elementsOf(itItem), {120, 120, 1800, 400, 4, 1560, 300});
//       onResize([this] { ArrangeControls(); });   // runs after Load and on every resize
//   }
//
// A resize routine places controls with Control::move as the form's code
// reads its size (scaleWidth(), scaleHeight()); toolbars and status bars
// take the form's width at its top and bottom by themselves (Align), before
// Resize runs. Where the form's layout is not given control by control,
// ui/FormLayout.h lays it out.
#include <initializer_list>
#include <vector>

#include "ui/Control.h"
#include "ui/ControlArray.h"

namespace ui {

// One control's place inside its container, in twips.
struct Place {
    Control& control;
    int left;
    int top;
    int width;
    int height;
};

// Places each control where it stands in its container.
void place(std::initializer_list<Place> places);
// Puts each control into `container` (a frame, picture box or the like) and
// places it there.
void placeIn(Control& container, std::initializer_list<Place> places);
// Puts each control on page `page` (from 0) of a tab control and places it.
void placeIn(Control& container, int page, std::initializer_list<Place> places);

// Controls standing in rows: `perRow` to a row, a column every
// `columnWidth` twips from `left`, a row every `rowHeight` twips from
// `top`; each control `width` x `height`.
struct Rows {
    int left;
    int top;
    int columnWidth;
    int rowHeight;
    int perRow;
    int width;
    int height;
};
void placeInRows(const std::vector<Control*>& controls, const Rows& rows);

// The elements of a control array in the order of their indexes.
std::vector<Control*> elementsOf(const ControlArrayBase& array);

}  // namespace ui
