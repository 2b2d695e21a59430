#pragma once
// The one layout of the forms whose controls are not placed one by one: a
// form says what it holds in reading order, and the layout places it the
// way a clerk reads a window. Labels stand beside their boxes (one caption
// column, so the boxes line up), groups are frames holding their own
// fields, grids and lists take the space left, the command buttons stand
// in a row at the bottom right; the form's toolbars stay above and its
// status bars below (they align themselves, see Control::align). Captions
// are measured with the font the windows draw (ui::drawingTextExtent), so
// none is cut.
//
//   frmPosEdit::frmPosEdit() : Form("frmPosEdit") {
//       ui::FormLayout()
//           .field(lblNumber, txtNumber, 1500)            // caption, box, box width (twips)
//           .field(lblName, txtName).beside(cmdPick)       // a lookup button after the box
//           .fields(2)                                     // from here two fields to a row
//           .field(lblPrice, txtPrice).field(lblRate, txtRate)
//           .field(chkActive)                              // a box that captions itself
//           .heading(lblRights)                            // a caption over what follows
//           .group(fraMore, [&](ui::FormLayout& g) { g.field(optA).field(optB); })
//           .fill(grdRows)                                 // takes the space left
//           .buttons({&cmdOK, &cmdCancel})                 // bottom right, in this order
//           .applyTo(*this);
//   }
//
// applyTo sets the form's client area to what the controls need (or the
// size given, when larger) and places them when the form loads and on every
// resize: grids and lists grow with the window, buttons keep to its bottom
// right corner; below the designed size nothing moves. Pages of a tab
// control are laid out like groups (pages()). An input box (ui::InputTool)
// given alone captions itself: its caption column is set to the block's.
#include <initializer_list>
#include <memory>
#include <vector>

#include "automation/Callback.h"
#include "ui/Control.h"

namespace ui {

class Form;

class FormLayout {
public:
    FormLayout();
    ~FormLayout();
    FormLayout(FormLayout&&) noexcept;
    FormLayout& operator=(FormLayout&&) noexcept;

    // A caption (a label) beside its box; `boxWidth` in twips (0: the
    // usual width of a box).
    FormLayout& field(Control& caption, Control& box, int boxWidth = 0);
    // A control that captions itself (a check box, an option button, an
    // input box) or stands alone in the box column.
    FormLayout& field(Control& box, int width = 0);
    // A control right after the last field's box on its row (a lookup or
    // search button); `width` 0: as its caption needs.
    FormLayout& beside(Control& control, int width = 0);
    // The fields from here on stand `perRow` to a row.
    FormLayout& fields(int perRow);
    // A caption alone on its row at the left, over the fields that follow
    // ("基本信息" over its boxes).
    FormLayout& heading(Control& caption);
    // A frame holding the controls `inside` lays out.
    FormLayout& group(Control& frame, const automation::Callback<void(FormLayout&)>& inside);
    // A tab control whose page k holds what pages[k] lays out.
    FormLayout& pages(Control& tabs, const std::vector<automation::Callback<void(FormLayout&)>>& pages);
    // A grid, list or tree that takes the space left (shared with the other
    // fills); `height` is its height at the designed size (0: the usual).
    FormLayout& fill(Control& control, int height = 0);
    // Command buttons in a row at the bottom right, in the order given, and
    // `atLeft` (a check box, a navigator at its own width) at the same row's
    // left; the ones the form hides (when it loads) leave no gap in the row.
    FormLayout& buttons(std::initializer_list<Control*> row, std::initializer_list<Control*> atLeft = {});

    // Lays the form out now and on every resize (after Load and whenever
    // the window's size changes). The client area is what the controls
    // need, at least `minWidth` x `minHeight` twips.
    void applyTo(Form& form, int minWidth = 0, int minHeight = 0);

    // Twips.
    static constexpr int Margin = 120;
    static constexpr int Gap = 120;
    static constexpr int BoxWidth = 2400;
    static constexpr int BoxHeight = 330;
    static constexpr int RowStep = 420;
    static constexpr int ButtonHeight = 360;
    static constexpr int FillHeight = 2400;

    struct Block;

private:
    std::vector<std::unique_ptr<Block>> blocks_;
    int perRow_ = 1;
    friend struct Arrangement;
};

}  // namespace ui
