/*
 * Moves controls to given coordinates, optionally putting each into a container first, or spreads
 * a list of controls over a grid filled row by row. Plain placing leaves a control's container as
 * it is.
 */
#include "ui/FormGeometry.h"

namespace ui {

void place(std::initializer_list<Place> places) {
    for (const Place& p : places) p.control.move(p.left, p.top, p.width, p.height);
}

void placeIn(Control& container, std::initializer_list<Place> places) { placeIn(container, -1, places); }

void placeIn(Control& container, int page, std::initializer_list<Place> places) {
    for (const Place& p : places) {
        p.control.setContainer(&container, page);
        p.control.move(p.left, p.top, p.width, p.height);
    }
}

void placeInRows(const std::vector<Control*>& controls, const Rows& rows) {
    // A count of zero or less becomes one, which keeps the division valid. With three per row, k =
    // 4 lands in column 1 of row 1.
    const int perRow = rows.perRow > 0 ? rows.perRow : 1;
    for (size_t k = 0; k < controls.size(); ++k) {
        const int column = static_cast<int>(k) % perRow, row = static_cast<int>(k) / perRow;
        controls[k]->move(rows.left + column * rows.columnWidth, rows.top + row * rows.rowHeight, rows.width,
                          rows.height);
    }
}

std::vector<Control*> elementsOf(const ControlArrayBase& array) {
    std::vector<Control*> elements;
    for (int i : array.indices()) elements.push_back(&array.element(i));
    return elements;
}

}  // namespace ui
