/*
 * Shows a recordset in a read-only grid with a tip above it and buttons to export or close. The
 * free function showList creates the form, and ShowList lays out the columns, copies the rows,
 * sizes the columns and only then shows the form modally. Header and format strings are both split
 * at "|", and their first entry belongs to the row number column, so entry n+1 goes with field n
 * counted from 0.
 */
#include "frmList.h"

#include <algorithm>

#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "modPublic.h"
#include "ui/FormGeometry.h"
#include "ui/TextMetrics.h"
#include "ui/Types.h"
#include "vb/Format.h"
#include "vb/Gbk.h"
#include "vb/Strings.h"

namespace QelBusinessExchange {

namespace {

// In twips: 360 is a quarter of an inch.
constexpr int kMinColWidth = 360;

}  // namespace

frmList::frmList() : Form("frmList") {
    setCaption("库存不足列表");
    setClientArea(9480, 5550);
    lblTip.setCaption("以下货品库存不足，请通知采购及时入库!");
    // The tip above the grid; the buttons in their panel, which the resize
    // below keeps at the bottom right corner.
    ui::place({{lblTip, 120, 120, 9240, 255}, {fpList, 0, 480, 9480, 4470}, {picControl, 6360, 4950, 3120, 600}});
    ui::placeIn(picControl, {{cmdExcel, 120, 120, 1500, 360}, {cmdOK, 1740, 120, 1260, 360}});
    cmdOK.setCaption("确定(&O)");
    cmdExcel.setCaption("导出到&Excel");
    cmdOK.onClick([this] { unload(); });
    cmdExcel.onClick([this] { ExportSpreadToExcel(fpList, true, true, false, false, "", true, true, 0); });
    onResize([this] {
        // A minimised window is left alone, as its client size is of no use for the layout.
        if (windowState() == 1) return;
        picControl.move(std::max(0, scaleWidth() - picControl.width()),
                        std::max(0, scaleHeight() - picControl.height()));
        // The grid fills what is left between its own top and the button panel, so the panel has
        // to be moved first. At the starting size that is 4950 - 480 = 4470.
        fpList.move(0, fpList.top(), scaleWidth(), std::max(0, picControl.top() - fpList.top()));
    });
}

// Turns a header such as "^No|<Name|>Qty" into a centred row number column, a left-aligned column
// 1 and a right-aligned column 2. The mark is cut from the title; a title without one is
// left-aligned, and an empty entry leaves its column untouched.
void frmList::layoutColumns(const std::string& header) {
    auto entries = vb::Split(header, "|");
    fpList.setMaxCols(static_cast<int>(entries.size()) - 1);
    for (std::size_t n = 0; n < entries.size(); ++n) {
        std::string title = entries[n];
        if (title.empty()) continue;
        int align = 0;  // left
        if (title[0] == '<' || title[0] == '^' || title[0] == '>') {
            align = title[0] == '^' ? 2 : title[0] == '>' ? 1 : 0;
            title = title.substr(1);
        }
        int col = n == 0 ? ui::SpreadGrid::SpreadHeader : static_cast<int>(n);
        fpList.setCol(col);
        // Row -1 addresses the whole column, so the two alignments below apply to all its cells.
        fpList.setRow(-1);
        fpList.setAddressedFormat("TypeVAlign", automation::Variant(int32_t{2}));
        fpList.setAddressedFormat("TypeHAlign", automation::Variant(int32_t{align}));
        if (!title.empty()) fpList.setText(col, 0, automation::Variant(title));
    }
    for (int r = 1; r <= fpList.maxRows(); ++r) fpList.setRowHeight(r, 300);
    fpList.setRowHeight(0, 400);
}

void frmList::fill(ado::Recordset& rs, const std::string& format) {
    auto formats = vb::Split(format, "|");
    const int fields = static_cast<int>(rs.fieldCount());
    // Formats are read at i + 1, so eight fields need nine entries. Too short a string is refused
    // here, before the grid is changed or an index runs past the end.
    if (static_cast<int>(formats.size()) < fields + 1)
        automation::raise(9, "QelBusinessExchange.frmList", "格式串少于记录集的字段数");
    fpList.setMaxCols(fields);
    fpList.setMaxRows(0);
    int row = 0;
    // Reads from the recordset's current position to its end without rewinding, so the caller must
    // pass it still on the first row wanted.
    for (; !rs.eof(); rs.moveNext()) {
        ++row;
        fpList.setMaxRows(row);
        fpList.setRowHeight(row, 300);
        fpList.setText(0, row, automation::Variant(int32_t{row}));
        for (int i = 0; i < fields; ++i) {
            automation::Variant v = rs.value(static_cast<size_t>(i));
            // Null and empty values skip the formatting and show as blank cells rather than as
            // 0.00.
            std::string text =
                formats[i + 1].empty() || v.isEmptyOrNull() ? v.textOrEmpty() : vb::Format(v, formats[i + 1]);
            fpList.setText(i + 1, row, automation::Variant(text));
        }
    }
    fpList.setCol(-1);
    fpList.setRow(-1);
    fpList.setAddressedFormat("Lock", automation::Variant(true));
}

// Picks each column's longest text, title included, by its GBK byte count and measures that one
// text only. Bytes follow the drawn width better than characters do: two Chinese characters count
// 4 and outrank three Latin letters.
void frmList::sizeColumns() {
    fpList.setReDraw(false);
    try {
        for (int col = 0; col <= fpList.maxCols(); ++col) {
            if (fpList.colHidden(col)) continue;
            std::string longest;
            int longestBytes = -1;
            for (int row = 0; row <= fpList.maxRows(); ++row) {
                std::string text = fpList.getText(col, row);
                int bytes = static_cast<int>(vb::gbk::byteLength(text));
                if (bytes > longestBytes) {
                    longestBytes = bytes;
                    longest = text;
                }
            }
            // The text's width in twips as the windows draw it in the grid's font.
            int width = ui::drawingTextExtent(&fpList.font(), longest).width * ui::TwipsPerPixel;
            // A text of 400 twips gets 120 more as margin, making 520; one of 300 gets the minimum
            // of 360.
            fpList.setColWidth(col,
                               ui::SpreadGrid::twipsToColWidth(width >= kMinColWidth ? width + 120 : kMinColWidth));
        }
    } catch (const automation::AutomationError&) {
        // Sizing is cosmetic: the list shows with the widths reached.
        automation::DropError(automation::Dropped::Look);
    }
    fpList.setReDraw(true);
}

void frmList::ShowList(const std::string& caption, const std::string& tip, ado::Recordset& rs,
                       const std::string& header, const std::string& format) {
    setCaption(caption);
    lblTip.setCaption(tip);
    layoutColumns(header);
    fill(rs, format);
    // Repeated because fill resets the grid's column and row counts; this pass applies the
    // alignment and row heights with the rows in place.
    layoutColumns(header);
    sizeColumns();
    show(ui::vbModal);
}

// Returns after the modal list is closed. The rows are copied into the grid before it is shown, so
// the recordset is read just once, up to its end.
void showList(const std::string& caption, const std::string& tip, ado::Recordset& rs, const std::string& header,
              const std::string& format) {
    auto form = std::make_shared<frmList>();
    form->ShowList(caption, tip, rs, header, format);
    if (form->isLoaded()) form->unload();
}

}  // namespace QelBusinessExchange
