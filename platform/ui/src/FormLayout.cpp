/*
 * Records a form's controls as a column of blocks and works out their positions in twips from text
 * widths and the room available. The building calls only collect blocks; no control moves until
 * applyTo, which measures them with natural(), sizes the form and runs place() down the column,
 * then does the placing again when the form is resized. Nested layouts go through the same
 * measuring and placing, with coordinates counted from their own container. Blocks hold plain
 * pointers to the controls, so the controls must outlive the layout.
 */
#include "ui/FormLayout.h"

#include <algorithm>
#include <numeric>

#include "ui/CheckBox.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/OptionButton.h"
#include "ui/TextMetrics.h"
#include "ui/Types.h"

namespace ui {

namespace {

// Pixels of the screen's 96 dpi in twips.
constexpr int Px = TwipsPerPixel;
// Between a caption and its box, between a box and what stands beside it,
// between two columns of fields.
constexpr int CaptionGap = 90;
constexpr int BesideGap = 60;
constexpr int ColumnGap = 240;
// A check box's or option button's mark and the space after it.
constexpr int MarkWidth = 23 * Px;
// A frame's caption over its contents; a tab control's tabs.
constexpr int FrameTop = 300;
constexpr int TabsTop = 540;
constexpr int MinButtonWidth = 1095;
constexpr int ButtonPadding = 24 * Px;
constexpr int FillWidth = 4800;

// Access key marks are taken out before measuring, since they would widen the result without being
// drawn as text.
int textWidth(const Control& c, const std::string& text) {
    return drawingTextExtent(&c.font(), withoutAccessKeys(text)).width * Px;
}

bool marksItself(const Control& c) {
    return dynamic_cast<const CheckBox*>(&c) || dynamic_cast<const OptionButton*>(&c);
}

struct Size {
    int width = 0;
    int height = 0;
};

}  // namespace

// natural() is asked when the form is sized and again during each placing, so a changed caption or
// a newly hidden button counts from the next placing on. place() may be handed less room than
// natural() asked for.
struct FormLayout::Block {
    virtual ~Block() = default;
    virtual Size natural() const = 0;
    virtual bool grows() const { return false; }
    // A row of buttons keeps to the bottom of a layout that nothing fills.
    virtual bool keepsToBottom() const { return false; }
    // Lays the block into (x, y, w, h) of `container` (nullptr: the form),
    // on `page` of a tab control (-1: none).
    virtual void place(Control* container, int page, int x, int y, int w, int h) const = 0;
};

namespace {

// Without a container the control stays in the one it has. Negative sizes, which a narrow area
// less its margins can give, become zero.
void put(Control& c, Control* container, int page, int x, int y, int w, int h) {
    if (container) c.setContainer(container, page);
    c.move(x, y, std::max(0, w), std::max(0, h));
}

// Blocks one under the other in (x, y, w, h): the growing blocks share the
// height left; without any, a row of buttons keeps to the bottom.
Size naturalOf(const std::vector<std::unique_ptr<FormLayout::Block>>& blocks) {
    // The width is that of the widest block, the height the sum of all with a gap between
    // neighbours: three blocks have two gaps, and no blocks give zero by zero.
    Size s;
    for (size_t k = 0; k < blocks.size(); ++k) {
        Size b = blocks[k]->natural();
        s.width = std::max(s.width, b.width);
        s.height += b.height + (k ? FormLayout::Gap : 0);
    }
    return s;
}

void placeBlocks(const std::vector<std::unique_ptr<FormLayout::Block>>& blocks, Control* container, int page, int x,
                 int y, int w, int h) {
    const Size all = naturalOf(blocks);
    // When h is less than the blocks need, extra is zero: they keep their natural heights and run
    // past the bottom instead of shrinking.
    const int extra = std::max(0, h - all.height);
    const auto growing = std::count_if(blocks.begin(), blocks.end(), [](const auto& b) { return b->grows(); });
    // The first growing block also takes the remainder of the division, so no height is lost: an
    // extra of 100 over three blocks gives 34, 33 and 33.
    int share = growing ? extra / static_cast<int>(growing) : 0, left = growing ? extra - share * growing : 0;
    int at = y;
    for (size_t k = 0; k < blocks.size(); ++k) {
        const auto& b = *blocks[k];
        int height = b.natural().height;
        if (b.grows()) {
            height += share + left;
            left = 0;
        }
        // Only the last block can drop to the bottom, and only with another block above it; a row
        // of buttons alone stays at the top.
        if (!growing && k + 1 == blocks.size() && k > 0 && b.keepsToBottom()) at += extra;
        b.place(container, page, x, at, w, height);
        at += height + FormLayout::Gap;
    }
}

// One cell of a fields block. Without a caption control, an input tool draws its own caption. A
// width of zero, for the box or for a control beside it, means that the width is worked out from
// the kind of control or its text.
struct Field {
    Control* caption = nullptr;
    Control* box = nullptr;
    int boxWidth = 0;
    std::vector<std::pair<Control*, int>> beside;
};

struct FieldsBlock : FormLayout::Block {
    int perRow = 1;
    std::vector<Field> fields;

    // One caption column for the block, as wide as its widest caption.
    int captionColumn() const {
        // An input tool's own caption counts only where no separate caption control is given. If
        // no caption has any width the column is zero, without a gap, and boxes start at the
        // cell's left edge.
        int widest = 0;
        for (const auto& f : fields) {
            if (f.caption) widest = std::max(widest, textWidth(*f.caption, f.caption->captionText()));
            else if (auto* i = dynamic_cast<InputTool*>(f.box)) widest = std::max(widest, textWidth(*i, i->caption()));
        }
        return widest ? widest + CaptionGap : 0;
    }
    // An input box alone draws its caption itself, in the caption column;
    // any other box stands in the box column.
    static bool captionsInside(const Field& f) { return !f.caption && dynamic_cast<InputTool*>(f.box); }
    static int boxStart(const Field& f, int column) { return captionsInside(f) ? 0 : column; }
    static int boxWidthOf(const Field& f, int column) {
        // An input tool that draws its caption starts at the cell's left edge, so the caption
        // column is added to its width to line its box up with the others. With a column of 1000
        // and a box of 2000 it spans 0 to 3000, while a separately captioned box spans 1000 to
        // 3000.
        const int inside = captionsInside(f) ? column : 0;
        if (f.boxWidth) return f.boxWidth + inside;
        if (marksItself(*f.box)) return MarkWidth + textWidth(*f.box, f.box->captionText());
        return FormLayout::BoxWidth + inside;
    }
    // Without a given width the control fits its caption plus padding, but is at least as wide as
    // a box is high, so a button with a very short caption comes out square.
    static int besideWidth(const std::pair<Control*, int>& b) {
        return b.second ? b.second
                        : std::max(FormLayout::BoxHeight, textWidth(*b.first, b.first->captionText()) + ButtonPadding);
    }
    static int cellWidth(const Field& f, int column) {
        int w = boxStart(f, column) + boxWidthOf(f, column);
        for (const auto& b : f.beside) w += BesideGap + besideWidth(b);
        return w;
    }
    std::vector<int> columnWidths() const {
        const int column = captionColumn();
        // There are never more columns than fields: two fields at three per row make two columns.
        // Each column is as wide as its widest cell, counting the controls beside the box.
        std::vector<int> widths(static_cast<size_t>(std::min<int>(perRow, static_cast<int>(fields.size()))), 0);
        for (size_t k = 0; k < fields.size(); ++k)
            widths[k % widths.size()] = std::max(widths[k % widths.size()], cellWidth(fields[k], column));
        return widths;
    }
    Size natural() const override {
        if (fields.empty()) return {};
        auto widths = columnWidths();
        // Rounds up to whole rows: five fields at two per row make (5 + 1) / 2 = 3 rows. The last
        // row adds only the height of a box, not a full step.
        const int rows = (static_cast<int>(fields.size()) + perRow - 1) / perRow;
        return {std::accumulate(widths.begin(), widths.end(), 0) + ColumnGap * (static_cast<int>(widths.size()) - 1),
                (rows - 1) * FormLayout::RowStep + FormLayout::BoxHeight};
    }
    // The width and height offered are ignored: fields keep their natural size and don't stretch
    // with the form. With no fields there are no columns either, but then the loop that divides by
    // their number doesn't run.
    void place(Control* container, int page, int x, int y, int, int) const override {
        const int column = captionColumn();
        const auto widths = columnWidths();
        for (size_t k = 0; k < fields.size(); ++k) {
            const Field& f = fields[k];
            const size_t col = k % widths.size();
            int left = x;
            for (size_t c = 0; c < col; ++c) left += widths[c] + ColumnGap;
            const int top = y + static_cast<int>(k / widths.size()) * FormLayout::RowStep;
            if (f.caption)
                put(*f.caption, container, page, left, top + 15, column - CaptionGap, FormLayout::BoxHeight - 30);
            // The cast relies on captionsInside, which has already checked the type. The width set
            // here is the same column that boxWidthOf adds to the control.
            if (captionsInside(f)) static_cast<InputTool*>(f.box)->setCaptionWidth(column);
            int at = left + boxStart(f, column);
            put(*f.box, container, page, at, top, boxWidthOf(f, column), FormLayout::BoxHeight);
            at += boxWidthOf(f, column);
            for (const auto& b : f.beside) {
                at += BesideGap;
                put(*b.first, container, page, at, top, besideWidth(b), FormLayout::BoxHeight);
                at += besideWidth(b);
            }
        }
    }
};

// A frame or tab control with layouts of its own. The methods that look into those layouts are
// defined after Arrangement, through which they reach the blocks.
struct NestedBlock : FormLayout::Block {
    Control* container = nullptr;
    std::vector<FormLayout> inside;  // one per page (one for a frame)
    int insetTop = FrameTop;
    bool paged = false;

    std::vector<Size> sizes() const;
    Size natural() const override;
    bool grows() const override;
    void place(Control* outer, int page, int x, int y, int w, int h) const override;
};

// The fixed width only counts towards the form's natural size; when placed, the control takes the
// full width given. Its height is the least it asks for, and a share of the spare height comes on
// top.
struct FillBlock : FormLayout::Block {
    Control* control = nullptr;
    int height = FormLayout::FillHeight;
    Size natural() const override { return {FillWidth, height}; }
    bool grows() const override { return true; }
    void place(Control* container, int page, int x, int y, int w, int h) const override {
        put(*control, container, page, x, y, w, h);
    }
};

// The buttons a form shows stand packed to the right, the controls beside
// them packed to the left; a hidden one keeps its place out of the row (a
// form hides some when it loads).
struct ButtonsBlock : FormLayout::Block {
    std::vector<Control*> row;
    std::vector<Control*> atLeft;
    bool keepsToBottom() const override { return true; }
    // Visibility is read anew at each call, so a button shown or hidden after loading closes or
    // opens the row at the next placing.
    static std::vector<Control*> shown(const std::vector<Control*>& controls) {
        std::vector<Control*> r;
        for (Control* b : controls)
            if (b->visible()) r.push_back(b);
        return r;
    }
    // All buttons share the width of the widest. Hidden ones are measured too, so the width
    // doesn't jump when one of them appears.
    int buttonWidth() const {
        int w = MinButtonWidth;
        for (Control* b : row) w = std::max(w, textWidth(*b, b->captionText()) + ButtonPadding);
        return w;
    }
    // A check box as wide as its mark and caption; anything else as it is.
    static int leftWidth(const Control& c) {
        return marksItself(c) ? MarkWidth + textWidth(c, c.captionText()) : c.width();
    }
    // Each control brings a gap after it, the last one included, which keeps the left group apart
    // from the buttons.
    int leftPart() const {
        int w = 0;
        for (Control* c : shown(atLeft)) w += leftWidth(*c) + FormLayout::Gap;
        return w;
    }
    Size natural() const override {
        const int n = static_cast<int>(shown(row).size());
        return {leftPart() + (n ? n * buttonWidth() + (n - 1) * FormLayout::Gap : 0), FormLayout::ButtonHeight};
    }
    void place(Control* container, int page, int x, int y, int w, int) const override {
        const int bw = buttonWidth();
        const auto buttons = shown(row);
        // Works from the right edge back to the left, so the last button in the list stands
        // rightmost. With x = 0, w = 6000 and buttons 1200 wide, the last starts at 4800 and the
        // one before it at 3600 less the gap. If w is too small the natural width is used, so that
        // the buttons run past the edge rather than over the controls at the left.
        int at = x + std::max(w, natural().width);
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            at -= bw;
            put(**it, container, page, at, y, bw, FormLayout::ButtonHeight);
            at -= FormLayout::Gap;
        }
        at = x;
        // Controls at the left have the height of a box and are centred on the height of the
        // buttons.
        const int middle = y + (FormLayout::ButtonHeight - FormLayout::BoxHeight) / 2;
        for (Control* c : shown(atLeft)) {
            put(*c, container, page, at, middle, leftWidth(*c), FormLayout::BoxHeight);
            at += leftWidth(*c) + FormLayout::Gap;
        }
    }
};

// A caption alone on its row at the block's left, over what follows it.
struct HeadingBlock : FormLayout::Block {
    Control* caption = nullptr;
    Size natural() const override {
        return {textWidth(*caption, caption->captionText()) + CaptionGap, FormLayout::BoxHeight};
    }
    void place(Control* container, int page, int x, int y, int, int) const override {
        put(*caption, container, page, x, y + 15, natural().width, FormLayout::BoxHeight - 30);
    }
};

}  // namespace

// What a FormLayout holds, reached from the blocks that nest layouts.
struct Arrangement {
    static const std::vector<std::unique_ptr<FormLayout::Block>>& blocks(const FormLayout& l) { return l.blocks_; }
};

std::vector<Size> NestedBlock::sizes() const {
    std::vector<Size> s;
    for (const auto& l : inside) s.push_back(naturalOf(Arrangement::blocks(l)));
    return s;
}

// The largest width and the largest height may come from different pages: 3000 by 1000 and 2000 by
// 4000 need 3000 by 4000. The top inset takes the place of a top margin.
Size NestedBlock::natural() const {
    Size n;
    for (const Size& s : sizes()) n = {std::max(n.width, s.width), std::max(n.height, s.height)};
    return {n.width + 2 * FormLayout::Margin, n.height + insetTop + FormLayout::Margin};
}

// One growing block on one page is enough to make the whole container grow, so that spare height
// reaches it.
bool NestedBlock::grows() const {
    for (const auto& l : inside)
        for (const auto& b : Arrangement::blocks(l))
            if (b->grows()) return true;
    return false;
}

// The contents start at the margin and the top inset, not at x and y, because their positions are
// relative to the container. Each page gets the same area, and its place in the list is its page
// number, counted from 0.
void NestedBlock::place(Control* outer, int page, int x, int y, int w, int h) const {
    put(*container, outer, page, x, y, w, h);
    for (size_t k = 0; k < inside.size(); ++k)
        placeBlocks(Arrangement::blocks(inside[k]), container, paged ? static_cast<int>(k) : -1, FormLayout::Margin,
                    insetTop, w - 2 * FormLayout::Margin, h - insetTop - FormLayout::Margin);
}

FormLayout::FormLayout() = default;
FormLayout::~FormLayout() = default;
FormLayout::FormLayout(FormLayout&&) noexcept = default;
FormLayout& FormLayout::operator=(FormLayout&&) noexcept = default;

namespace {
// Fields added in succession with the same number per row share one block, and so one caption
// column. Another kind of block between them, or another number per row, starts a new block with
// its own widths.
FieldsBlock& fieldsBlock(std::vector<std::unique_ptr<FormLayout::Block>>& blocks, int perRow) {
    auto* last = blocks.empty() ? nullptr : dynamic_cast<FieldsBlock*>(blocks.back().get());
    if (!last || last->perRow != perRow) {
        auto b = std::make_unique<FieldsBlock>();
        b->perRow = perRow;
        last = b.get();
        blocks.push_back(std::move(b));
    }
    return *last;
}
}  // namespace

FormLayout& FormLayout::field(Control& caption, Control& box, int boxWidth) {
    fieldsBlock(blocks_, perRow_).fields.push_back({&caption, &box, boxWidth, {}});
    return *this;
}

FormLayout& FormLayout::field(Control& box, int width) {
    fieldsBlock(blocks_, perRow_).fields.push_back({nullptr, &box, width, {}});
    return *this;
}

// Belongs to the field added last. If the latest block isn't one of fields, the control becomes a
// field of its own.
FormLayout& FormLayout::beside(Control& control, int width) {
    auto* last = blocks_.empty() ? nullptr : dynamic_cast<FieldsBlock*>(blocks_.back().get());
    if (!last || last->fields.empty()) return field(control, width);
    last->fields.back().beside.emplace_back(&control, width);
    return *this;
}

// Holds for the fields added from here on; earlier blocks keep their number. The minimum of one
// keeps the row arithmetic from dividing by zero.
FormLayout& FormLayout::fields(int perRow) {
    perRow_ = std::max(1, perRow);
    return *this;
}

// The callback runs at once and fills the inner layout before the block joins this one.
FormLayout& FormLayout::group(Control& frame, const automation::Callback<void(FormLayout&)>& inside) {
    auto b = std::make_unique<NestedBlock>();
    b->container = &frame;
    b->inside.emplace_back();
    inside(b->inside.back());
    blocks_.push_back(std::move(b));
    return *this;
}

FormLayout& FormLayout::pages(Control& tabs, const std::vector<automation::Callback<void(FormLayout&)>>& pages) {
    auto b = std::make_unique<NestedBlock>();
    b->container = &tabs;
    b->insetTop = TabsTop;
    b->paged = true;
    for (const auto& p : pages) {
        b->inside.emplace_back();
        // The reference is good only during the callback, since adding the next page may move the
        // layouts in memory. A page whose callback adds nothing still has its entry, which keeps
        // the numbering right.
        p(b->inside.back());
    }
    blocks_.push_back(std::move(b));
    return *this;
}

FormLayout& FormLayout::heading(Control& caption) {
    auto b = std::make_unique<HeadingBlock>();
    b->caption = &caption;
    blocks_.push_back(std::move(b));
    return *this;
}

FormLayout& FormLayout::fill(Control& control, int height) {
    auto b = std::make_unique<FillBlock>();
    b->control = &control;
    // A height of zero or less leaves the default in force.
    if (height > 0) b->height = height;
    blocks_.push_back(std::move(b));
    return *this;
}

FormLayout& FormLayout::buttons(std::initializer_list<Control*> row, std::initializer_list<Control*> atLeft) {
    auto b = std::make_unique<ButtonsBlock>();
    b->row.assign(row.begin(), row.end());
    b->atLeft.assign(atLeft.begin(), atLeft.end());
    blocks_.push_back(std::move(b));
    return *this;
}

namespace {

// The heights that the form's aligned bars take at its top and bottom.
std::pair<int, int> barsOf(const Form& form) {
    int top = 0, bottom = 0;
    for (const auto& c : form.controls()) {
        // Controls inside another container and hidden ones take no height from the form. Two
        // visible bars at the top, 400 and 300 high, give a top of 700.
        if (c->container() || !c->visible()) continue;
        if (c->align() == vbAlignTop) top += c->height();
        if (c->align() == vbAlignBottom) bottom += c->height();
    }
    return {top, bottom};
}

}  // namespace

void FormLayout::applyTo(Form& form, int minWidth, int minHeight) {
    // The blocks move into shared storage because the resize handler needs them after this call
    // ends. This layout is left without them, so applyTo comes last, once the layout is complete.
    auto kept = std::make_shared<FormLayout>(std::move(*this));
    const Size need = naturalOf(kept->blocks_);
    const auto [top, bottom] = barsOf(form);
    const int width = std::max(minWidth, need.width + 2 * Margin);
    const int height = std::max(minHeight, top + need.height + 2 * Margin + bottom);
    Form* f = &form;
    auto arrange = [kept, f, width, height] {
        // The bars are measured again each time, so showing or hiding one shifts the blocks at the
        // next resize.
        const auto [above, below] = barsOf(*f);
        // The form may be made smaller than the layout needs, but the layout then keeps its size
        // and is cut off: at a width of 6000, a form 5000 wide is still laid out for 6000.
        const int w = std::max(width, f->scaleWidth()), h = std::max(height, f->scaleHeight());
        placeBlocks(kept->blocks_, nullptr, -1, Margin, above + Margin, w - 2 * Margin, h - above - below - 2 * Margin);
    };
    // The size is set first so that arrange reads the new client area. The handler is registered
    // only afterwards, hence the direct call for the first placing.
    form.setClientArea(width, height);
    arrange();
    form.onResize(arrange);
}

}  // namespace ui
