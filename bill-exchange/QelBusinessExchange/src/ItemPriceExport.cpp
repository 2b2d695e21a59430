/*
 * Builds the query for the price export and copies its result into a worksheet, one record to a
 * row. The SQL's column aliases are the names the writer looks fields up by, so the two must
 * change together. The writer moves the recordset forward to its end and does not rewind it.
 */
#include "ItemPriceExport.h"

#include <cmath>

#include "ado/Recordset.h"
#include "modPublic.h"
#include "workbook/Workbook.h"

namespace QelBusinessExchange {

std::string itemPriceExportSql(int16_t scope) {
    std::string s =
        "Select A.FItemID,A.FNumber As FItemNO,A.FName As FItemName,A.FModel,B.FItemID As FUnitID,B.FNumber As "
        "FUnitNO,B.FName As FUnitName,C.FBarcode,C.FSalePrice,C.FVipPrice\r\n"
        "From t_IcItem            A\r\n"
        "Inner Join t_MeasureUnit B On A.FUnitGroupID=B.FUnitGroupID\r\n";
    // Scope 0 needs the left join: the Null test below finds pairs without a price row only
    // because the join keeps them. A scope other than 0 or 1 lists the same as 2.
    s += scope == 1 ? "Inner Join t_ItemPrice   C On A.FItemID=C.FItemID And C.FUnitID=B.FItemID\r\n"
                    : "Left  Join t_ItemPrice   C On A.FItemID=C.FItemID And C.FUnitID=B.FItemID\r\n";
    s += scope == 0 ? "Where A.FDeleted = 0 And C.FBarCode Is Null\r\n" : "Where A.FDeleted = 0\r\n";
    s += "Order By A.FItemID,B.FCoefficient";
    return s;
}

int32_t itemPriceExportPercent(long k, long n) {
    // Keeps a count of zero or less out of the division; each row then reports 100.
    if (n <= 0) return 100;
    // With k = 3 and n = 34 this is 15 + 7.5 = 22.5, which rounds to 22 in the default rounding
    // mode.
    return static_cast<int32_t>(std::nearbyint(15 + 85.0 * static_cast<double>(k) / static_cast<double>(n)));
}

void writeItemPriceRows(workbook::Worksheet& sheet, ado::Recordset& rs, const std::function<void(int32_t)>& progress) {
    const long n = rs.recordCount();
    static const char* const kTextFields[] = {"FItemNO", "FItemName", "FModel", "FUnitNO", "FUnitName", "FBarCode"};
    long k = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++k;
        // Row 1 is left for the headings.
        const int row = static_cast<int>(k) + 1;
        for (int col = 1; col <= 6; ++col) sheet.setText(row, col, rs.value(kTextFields[col - 1]).textOrEmpty());
        int col = 7;
        for (const char* price : {"FSalePrice", "FVipPrice"}) {
            automation::Variant v = rs.value(price);
            // A missing price stays distinct from a price of 0.
            if (v.isEmptyOrNull()) sheet.setText(row, col, "");
            else sheet.setNumber(row, col, v.toDouble());
            ++col;
        }
        if (progress) progress(itemPriceExportPercent(k, n));
    }
}

}  // namespace QelBusinessExchange
