/*
 * Holds the fixed table of console functions and answers questions about it. Three small builders
 * set the kind of a row and the fields that kind uses; describeAction and neededProgId switch on
 * the kind to read the same fields back. The rows and their texts last as long as the program, so
 * the span and the pointers handed out stay valid and are not the caller's to free.
 */
#include "ConsoleFunctions.h"

namespace retailhost {

namespace {

// Fields not given here keep the struct's defaults, which are empty strings and not null.
ConsoleFunction bill(int32_t id, const char* name, int32_t billClass) {
    return ConsoleFunction{id, name, ActionKind::Bill, billClass};
}

// The arguments are one text as it would be written in a call, quotes and commas included; entry
// calls without arguments leave it empty.
ConsoleFunction component(int32_t id, const char* name, const char* progId, const char* member,
                          const char* arguments = "") {
    return ConsoleFunction{id, name, ActionKind::Component, 0, progId, member, arguments};
}

// The members are filled by position: 0 and the three empty strings stand for billClass, progId,
// member and arguments. A member added to the struct before program would shift the file into the
// wrong place.
ConsoleFunction program(int32_t id, const char* name, const char* file) {
    return ConsoleFunction{id, name, ActionKind::Program, 0, "", "", "", file};
}

// Kept in ascending id order, which the header promises to callers of consoleFunctions. Ids must
// not repeat, since the search by number stops at the first hit.
const ConsoleFunction functions[] = {
    program(20080100, "Barcode labels", "\\XWOthers\\barcodeprint.exe"),
    program(20080101, "Electronic scale", "\\XWOthers\\scale.exe"),
    program(20080103, "Daily balance", "ZarDailyBal.exe"),
    bill(20080104, "Retail bill 1070002", 1070002),
    bill(20080106, "Retail bill 1070004", 1070004),
    bill(20080108, "Retail bill 1070007", 1070007),
    component(20080110, "Retail configuration", "QelRetailConfig.RetailConfigManage", "ShowRetailConfig"),
    program(20080111, "Price tags", "\\XWOthers\\pricetag.exe"),
    bill(20080114, "Retail bill 1070008", 1070008),
    bill(20080115, "Retail bill 1070009", 1070009),
    bill(20080116, "Retail bill 1070006", 1070006),
    bill(20080117, "Retail bill 1070001", 1070001),
    bill(20080118, "Retail bill 10700014", 10700014),
    bill(20080119, "Retail bill 1070012", 1070012),
    bill(20080120, "Retail bill 1070005", 1070005),
    bill(20080121, "Retail bill 10700011", 10700011),
    bill(20080122, "Retail bill 1070003", 1070003),
    bill(20080123, "Retail bill 10700015", 10700015),
    bill(20080124, "Retail bill 10700013", 10700013),
    bill(20080125, "Retail bill 10700017", 10700017),
    component(20080201, "POS terminals", "QelLSBaseData.BaseDataManage", "ShowBaseData", "47"),
    component(20080202, "POS sales into sales bills", "QelBusinessExchange.CreateSaleBill", "Show"),
    component(20080203, "Cashiers", "QelLSBaseData.BaseDataManage", "ShowBaseData", "49"),
    component(20080207, "POS function keys", "ZarLSBaseData.BaseDataManage", "ShowBaseData", "620"),
    component(20080209, "Payment types", "QelLSBaseData.BaseDataManage", "ShowBaseData", "624"),
    component(20080210, "Item barcodes and prices to Excel", "QelBusinessExchange.WareInfoExporter", "Show"),
    component(20100101, "Card types", "QelMCBaseData.Application", "ShowBaseData", "51"),
    component(20100102, "Member cards", "QelMCBaseData.Application", "ShowBaseData", "50"),
    component(20100103, "Card desk", "QelCardManage.Application", "ShowForm", "1"),
    component(20100104, "Member settings", "QelCardManage.Application", "ShowForm", "2"),
    component(20100105, "Batch card making", "QelMCBaseData.Application", "ShowBaseData", "52, \"BatchMake\""),
    component(20100107, "Points", "QelCardManage.Application", "ShowForm", "4, 0"),
    component(20100108, "Stored value top-up", "QelCardManage.Application", "ShowForm", "5, 0"),
    component(20100109, "Gift redemptions into stock-issue bills", "QelBusinessExchange.CreateOtherOutBill", "Show"),
    bill(20110721, "Retail bill 10700016", 10700016),
    component(20110726, "Card-type upgrade", "QelMCBaseData.Application", "ShowBaseData", "53"),
    program(20130922, "Newer electronic scale", "Qel\\ZARPUBLIC\\XWOthers\\newscale.exe"),
};

}  // namespace

std::span<const ConsoleFunction> consoleFunctions() { return functions; }

// Row 20100105 becomes QelMCBaseData.Application.ShowBaseData(52, "BatchMake"). The std::string
// around the first piece is needed, as two char pointers cannot be added.
std::string describeAction(const ConsoleFunction& f) {
    switch (f.kind) {
        case ActionKind::Bill:
            return "bill " + std::to_string(f.billClass);
        case ActionKind::Component:
            return std::string(f.progId) + "." + f.member + "(" + f.arguments + ")";
        case ActionKind::Program:
            return std::string("program ") + f.program;
    }
    return {};
}

// Bill rows carry no identifier of their own; they all depend on the one bill service. An empty
// result means there is no component to look for.
std::string neededProgId(const ConsoleFunction& f) {
    switch (f.kind) {
        case ActionKind::Bill: return BillServiceProgId;
        case ActionKind::Component: return f.progId;
        case ActionKind::Program: return {};
    }
    return {};
}

// A plain search from the start; the result points into the table itself.
const ConsoleFunction* findConsoleFunction(int32_t id) {
    for (const auto& f : consoleFunctions())
        if (f.id == id) return &f;
    return nullptr;
}

}  // namespace retailhost
