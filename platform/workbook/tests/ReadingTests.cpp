// Reading workbooks back: what the writer saved, and small hand-made .xlsx
// files with the forms other programs write (shared and inline strings,
// formulas, booleans, empty rows, a second sheet).
#include <gtest/gtest.h>
#include <zip.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "XlsFixture.h"
#include "testsupport/TemporaryDirectory.h"
#include "workbook/NumberText.h"
#include "workbook/Reading.h"
#include "workbook/Workbook.h"

namespace {

// An .xlsx file of the given parts (name -> XML).
void writeReadingFixture(const std::filesystem::path& file, const std::map<std::string, std::string>& parts,
                         int method = Z_DEFLATED) {
    // Starts a new archive. An ASSERT that fails returns from this helper alone, and the calling
    // test goes on with whatever was written.
    zipFile zip = zipOpen64(file.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    // The map yields the parts sorted by name, so their order in the archive is not the order a
    // test lists them in.
    for (const auto& [name, xml] : parts) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, xml.data(), static_cast<unsigned>(xml.size())), ZIP_OK);
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

const char* const kReadingMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The parts of a book of two sheets. sheetData goes in unescaped, so a test can pass broken XML
// too. The first sheet has to be found by its place in the list and its relationship: its sheetId
// is 7 and its part is no sheet1.xml. One target is relative to xl/, the other starts at the
// archive's root. The shared strings are 0 "A01", 1 a text in two runs with a phonetic run, and 2
// " 6901 " with its spaces. There is no content types part and no styles part.
std::map<std::string, std::string> readingFixtureParts(const std::string& sheetData) {
    std::string ns = kReadingMain;
    return {
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><x:workbook xmlns:x=\"" + ns +
             "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><x:sheets>"
             "<x:sheet name=\"价格\" sheetId=\"7\" r:id=\"rId9\"/><x:sheet name=\"其他\" sheetId=\"8\" r:id=\"rId8\"/>"
             "</x:sheets></x:workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"sheets/first.xml\"/>"
         "<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"/xl/sheets/second.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "sharedStrings\" Target=\"strings.xml\"/></Relationships>"},
        {"xl/strings.xml", "<?xml version=\"1.0\"?><sst xmlns=\"" + ns +
                               "\"><si><t>A01</t></si><si><r><t>矿泉</t></r><r><rPr/><t>水</t></r>"
                               "<rPh><t>KUANG</t></rPh></si><si><t xml:space=\"preserve\"> 6901 </t></si></sst>"},
        {"xl/sheets/first.xml",
         "<?xml version=\"1.0\"?><worksheet xmlns=\"" + ns + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/sheets/second.xml", "<?xml version=\"1.0\"?><worksheet xmlns=\"" + ns +
                                     "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>别处</t></is></c>"
                                     "</row></sheetData></worksheet>"},
    };
}

TEST(WorkbookReading, TheFirstSheetShowsEachCellAsItsTextWouldRead) {
    testsupport::TemporaryDirectory folder;
    auto file = folder.path() / "made-elsewhere.xlsx";
    writeReadingFixture(file,
                        readingFixtureParts(
                            // row 1: shared strings, a rich text, a number, an inline string
                            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                            "<c r=\"C1\"><v>12.50</v></c><c r=\"D1\" t=\"inlineStr\"><is><t>行内</t></is></c></row>"
                            // row 2 is empty; row 3: a formula's results, booleans, an error, cells
                            // without a reference
                            "<row r=\"3\"><c r=\"A3\"><f>C1*2</f><v>25</v></c>"
                            "<c r=\"B3\" t=\"str\"><f>A1&amp;\"x\"</f><v>A01x</v></c>"
                            "<c r=\"C3\" t=\"b\"><v>1</v></c><c t=\"b\"><v>0</v></c><c t=\"e\"><v>#DIV/0!</v></c>"
                            "<c r=\"G3\" t=\"s\"><v>2</v></c></row>"
                            "<row r=\"4\"><c r=\"A4\"><v>0.30000000000000004</v></c><c r=\"B4\"><v>1E+20</v></c>"
                            "<c r=\"C4\"><v>1234567.891</v></c><c r=\"D4\"><v>-0.000012</v></c></row>"));
    // The fixture lists a second sheet as well; the book read holds just the first.
    workbook::Workbook book = workbook::readFirstSheet(file);
    ASSERT_EQ(book.sheetCount(), 1u);
    const auto& sheet = book.sheet(0);
    EXPECT_EQ(sheet.name(), "价格");
    EXPECT_EQ(sheet.text(1, 1), "A01");
    EXPECT_EQ(sheet.text(1, 2), "矿泉水");  // rich text joined, the phonetic run left out
    EXPECT_EQ(sheet.text(1, 3), "12.5");
    // The text alone would not tell a number from a text that looks like one, so the number is
    // checked beside it.
    ASSERT_TRUE(sheet.find(1, 3)->number);
    EXPECT_EQ(*sheet.find(1, 3)->number, 12.5);
    EXPECT_EQ(sheet.text(1, 4), "行内");
    // Row 2 is not in the file: asking for a cell that is not there gives an empty text.
    EXPECT_EQ(sheet.text(2, 1), "");
    EXPECT_EQ(sheet.text(3, 1), "25");
    EXPECT_EQ(sheet.text(3, 2), "A01x");
    EXPECT_EQ(sheet.text(3, 3), "TRUE");
    // The two cells without a reference follow C3, so they take columns 4 and 5; G3 then names its
    // own column, 7, and leaves 6 empty.
    EXPECT_EQ(sheet.text(3, 4), "FALSE");
    EXPECT_EQ(sheet.text(3, 5), "#DIV/0!");
    EXPECT_EQ(sheet.text(3, 7), " 6901 ");
    // The text has at most 15 significant digits, so 0.30000000000000004 shows as 0.3. The other
    // three numbers of the row come back as the file writes them.
    EXPECT_EQ(sheet.text(4, 1), "0.3");
    EXPECT_EQ(sheet.text(4, 2), "1E+20");
    EXPECT_EQ(sheet.text(4, 3), "1234567.891");
    EXPECT_EQ(sheet.text(4, 4), "-0.000012");
}

// Each cell of the sheet as "row,col=text", in sheet order.
std::string readingCell(int row, int col, const workbook::Cell& cell) {
    return std::to_string(row) + "," + std::to_string(col) + "=" + cell.text;
}

std::vector<std::string> readingCells(const workbook::Worksheet& sheet) {
    std::vector<std::string> cells;
    sheet.forEachCell([&](int row, int col, const workbook::Cell& cell) { cells.push_back(readingCell(row, col, cell)); });
    return cells;
}

// A cell with all that is read of it: text, number and style.
std::string readingCellWhole(int row, int col, const workbook::Cell& cell) {
    // The text by which two readings are compared. The number follows a # when the cell has one,
    // so a number 12.5 in C1 begins "1,3=12.5#12.500000/" while the same characters kept as text
    // have no # part. The alignments go in as the numbers of their enum values, and the flags add
    // a mark when set.
    return readingCell(row, col, cell) + (cell.number ? "#" + std::to_string(*cell.number) : "") + "/" +
           std::to_string(cell.style.fontSize) + (cell.style.textFormat ? "@" : "") + "/" +
           std::to_string(static_cast<int>(cell.style.hAlign)) + std::to_string(static_cast<int>(cell.style.vAlign)) +
           (cell.style.bold ? "b" : "") + (cell.style.border ? "|" : "");
}

std::vector<std::string> readingCellsWhole(const workbook::Worksheet& sheet) {
    std::vector<std::string> cells;
    sheet.forEachCell(
        [&](int row, int col, const workbook::Cell& cell) { cells.push_back(readingCellWhole(row, col, cell)); });
    return cells;
}

// Read row by row, a sheet hands over each row with its cells only, and
// the rows together hold what the sheet read whole does, text, number and
// style of each cell (a column's format, a cell's own style, a cell
// written out of column order or twice); the book kept holds the rest but
// no cells. .xlsx and the older binary form alike.
// A number cell holds the double nearest to its text, to the last bit,
// whichever way its text is read (short decimals are read without the
// library): each text below is at an edge of that.
TEST(WorkbookReading, NumberCellsHoldTheNearestDoubleToTheirText) {
    // Signs, leading zeros, a missing digit on either side of the point, 15 and 16 digits,
    // exponents and a hexadecimal form. "1.2.3" and "12 " are there as texts that are no number as
    // a whole.
    const std::vector<std::string> texts = {
        "0.1", "4.35", "-3.25", "-0", "007.5", "5.", ".5", "-.5", "1.2.3", "123456789012345", "1234567890123456",
        "0.00000000000001", "9.99999999999999", "99999999999999.9", "8.589973", "1e5", "+7", "0x1p3", "12 "};
    std::string row = "<row r=\"1\">";
    // One letter names the column, which does for up to 26 texts; the 19 here take A1 to S1.
    for (std::size_t i = 0; i < texts.size(); ++i)
        row += "<c r=\"" + std::string(1, static_cast<char>('A' + i)) + "1\"><v>" + texts[i] + "</v></c>";
    testsupport::TemporaryDirectory folder;
    auto file = folder.path() / "numbers.xlsx";
    writeReadingFixture(file, readingFixtureParts(row + "</row>"));
    const workbook::Workbook book = workbook::readFirstSheet(file);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const workbook::Cell* cell = book.sheet(0).find(1, static_cast<int>(i) + 1);
        ASSERT_NE(cell, nullptr);
        char* stop = nullptr;
        const double nearest = std::strtod(texts[i].c_str(), &stop);
        // strtod stops at the first character it cannot use: at the second point of "1.2.3" and at
        // the space of "12 ". A text it does not use up must stay a text, unchanged.
        if (*stop != '\0') {  // no number: kept as text
            EXPECT_FALSE(cell->number);
            EXPECT_EQ(cell->text, texts[i]);
            continue;
        }
        ASSERT_TRUE(cell->number);
        // Compared byte by byte because == takes -0 and 0 for equal; the bytes also show whether
        // the sign of "-0" was kept.
        EXPECT_EQ(std::memcmp(&*cell->number, &nearest, sizeof nearest), 0) << *cell->number << " " << nearest;
        // A text already in the general form stays as written; another is written anew from its
        // number, so "007.5" becomes "7.5" and "+7" becomes "7".
        EXPECT_EQ(cell->text, workbook::isGeneralNumberText(texts[i]) ? texts[i] : workbook::generalNumberText(nearest));
    }
}

TEST(WorkbookReading, RowByRowEachRowComesAloneWithTheCellsTheWholeSheetHolds) {
    testsupport::TemporaryDirectory folder;
    auto xlsx = folder.path() / "rows.xlsx";
    // Row 3 has a cell without a reference, which falls to column B, and a cell H3 with a style
    // but no value. The row without a number follows row 3 and so is row 4. Row 6 has no cells.
    // Row 7 names D7 before B7 and then again, has C7 with a style alone, and gives F7 a style
    // number, 9, beyond the two in the styles part.
    auto parts = readingFixtureParts(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" s=\"1\"><v>12.50</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c t=\"b\"><v>1</v></c><c r=\"H3\" s=\"0\"/></row>"
        "<row><c t=\"inlineStr\"><is><t>无编号行</t></is></c></row><row r=\"6\"/>"
        "<row r=\"7\"><c r=\"D7\" s=\"1\"><v> -3.5</v></c><c r=\"B7\" t=\"s\"><v>2</v></c>"
        "<c r=\"D7\"><v>4</v></c><c r=\"C7\" s=\"1\"/><c r=\"E7\" t=\"str\"><v>x</v></c><c r=\"F7\" s=\"9\"><v>5</v></c>"
        "</row>");
    // Gives columns 2 to 6 style 1. The columns must stand before the sheet's data, so that their
    // styles are known when the first row is handed over.
    parts["xl/sheets/first.xml"].insert(parts["xl/sheets/first.xml"].find("<sheetData>"),
                                        "<cols><col min=\"2\" max=\"6\" width=\"20.71\" style=\"1\"/></cols>");
    // Style 0 is plain 11 point; style 1 is 16 point, aligned right, with number format 49, the
    // built-in text format. No relationship in the fixture names this part, yet the checks below
    // expect its styles to be applied.
    parts["xl/styles.xml"] =
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + std::string(kReadingMain) +
        "\"><fonts><font><sz val=\"11\"/></font><font><sz val=\"16\"/></font></fonts><cellXfs>"
        "<xf fontId=\"0\" numFmtId=\"0\"/><xf fontId=\"1\" numFmtId=\"49\"><alignment horizontal=\"right\"/></xf>"
        "</cellXfs></styleSheet>";
    writeReadingFixture(xlsx, parts);
    auto xls = folder.path() / "rows.xls";
    // The fixture counts rows and columns from 0, so {2, 1} is row 3, column 2. The last field
    // tells whether the cell is a text or holds the number before it.
    xlsfixture::writeXls(xls, {{0, 0, u"A01", 0, true}, {2, 1, u"", 3, false}, {3, 0, u"B02", 0, true}},
                         {{0, 0, u"别处", 0, true}});
    for (const auto& file : {xlsx, xls}) {
        SCOPED_TRACE(file.filename().string());
        std::vector<int> handed;
        std::vector<std::string> cells;
        auto book = workbook::readFirstSheetRows(file, [&](const workbook::RowCells& row, int at) {
            handed.push_back(at);
            // is_sorted asks whether a later cell goes before an earlier one, and with <= an equal
            // column counts as that. The check thus refuses a column that comes twice as well: D7,
            // written twice in row 7, has to arrive as one cell.
            EXPECT_TRUE(std::is_sorted(row.begin(), row.end(),
                                       [](const auto& a, const auto& b) { return a.col <= b.col; }));
            for (const workbook::ColumnCell& cell : row) {
                cells.push_back(readingCellWhole(at, cell.col, cell.cell));
                // find must lead to the cell in the row itself, so the addresses are compared and
                // not the contents.
                EXPECT_EQ(row.find(cell.col), &cell.cell);
            }
            // No row of either file reaches column 9; the last cell used is H3, column 8.
            EXPECT_EQ(row.find(9), nullptr);
        });
        ASSERT_TRUE(book);
        // Both lists are in row and column order, so this also finds a cell that is missing, added
        // or out of place. The next check keeps two empty lists from passing as equal.
        EXPECT_EQ(cells, readingCellsWhole(workbook::readFirstSheet(file).sheet(0)));
        EXPECT_FALSE(cells.empty());
        EXPECT_TRUE(std::is_sorted(handed.begin(), handed.end()));
        EXPECT_EQ(book->sheet(0).name(), "价格");
        EXPECT_TRUE(readingCells(book->sheet(0)).empty());
        if (file == xlsx) {
            // Rows 2 and 5 are not in the file and are not handed over; row 6 is there without
            // cells and is handed over empty.
            EXPECT_EQ(handed, (std::vector<int>{1, 3, 4, 6, 7}));
            EXPECT_NEAR(book->sheet(0).columnWidth(2), 20, 0.01);
            // What the whole reading holds of row 7, the row-by-row one held too (above).
            const auto whole = workbook::readFirstSheet(file);
            // Of the two cells written for D7, -3.5 and then 4, the later one holds.
            EXPECT_EQ(whole.sheet(0).text(7, 4), "4");
            // C7 has no value, but its style is enough for the cell to be there.
            EXPECT_EQ(whole.sheet(0).find(7, 3)->style.fontSize, 16);
            EXPECT_EQ(whole.sheet(0).find(1, 3)->style.hAlign, workbook::HAlign::Right);
            // A cell naming no style the file holds keeps its column's.
            EXPECT_EQ(whole.sheet(0).find(7, 6)->style.fontSize, 16);
        }
    }
}

// Rows out of order, or a cell outside its own row, are told (the caller
// reads the sheet whole); the whole reading takes them as before.
TEST(WorkbookReading, RowByRowTellsRowsOutOfOrder) {
    testsupport::TemporaryDirectory folder;
    // Each case has two cells with different references, so a reading that places cells by
    // reference keeps both, whatever their order. The row-by-row reading cannot go back to a row
    // it has passed or to one it is already through with.
    const std::pair<const char*, const char*> cases[] = {
        {"backwards", "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"},
        {"twice", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1\"><c r=\"B1\"><v>2</v></c></row>"},
        {"stray cell", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A2\"><v>2</v></c></row>"},
    };
    for (const auto& [name, sheetData] : cases) {
        auto file = folder.path() / (std::string(name) + ".xlsx");
        writeReadingFixture(file, readingFixtureParts(sheetData));
        // The result is false and not an exception: the file is sound, just not fit for this way
        // of reading. What the callback was given before that counts for nothing here.
        EXPECT_FALSE(workbook::readFirstSheetRows(file, [](const workbook::RowCells&, int) {})) << name;
        EXPECT_EQ(readingCells(workbook::readFirstSheet(file).sheet(0)).size(), 2u) << name;
    }
}

TEST(WorkbookReading, WhatTheWriterSavedReadsBack) {
    workbook::Workbook book;
    auto& sheet = book.addSheet("模板");
    // Set before the cells are made: a cell takes its style when it is made, and the checks below
    // expect the text format on both a text and a number.
    sheet.sheetStyle().textFormat = true;
    sheet.setText(1, 1, "*商品编号");
    sheet.setComment(1, 1, "商品编号，必填项，字符");
    sheet.setText(2, 1, "0001");
    sheet.setNumber(2, 7, 12.5);
    sheet.setText(2, 8, "");
    // Asking for the style makes the cell, and the text set afterwards must leave the size as it
    // is.
    sheet.style(3, 1).fontSize = 14;
    sheet.setText(3, 1, "大字");
    sheet.setColumnWidth(2, 20);
    // Texts with what XML cannot hold, and what a spreadsheet would run: texts as they were.
    const std::vector<std::string> texts{"\r=1+2", "a\tb\nc", "=SUM(1+2)", "-12.50", "x_x000D_y", "_x0041_"};
    // A bare carriage return would be read back from XML as a line feed, so it has to be saved as
    // a mark. "x_x000D_y" and "_x0041_" look like such marks already: saved as they stand, the
    // second would come back as "A".
    for (size_t i = 0; i < texts.size(); ++i) sheet.setText(4, static_cast<int>(i) + 1, texts[i]);
    testsupport::TemporaryDirectory folder;
    auto file = folder.path() / "round.xlsx";
    book.save(file);
    // After a save no file named after the target with ".part-" and the process id may remain
    // beside it.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / ("round.xlsx.part-" + std::to_string(::getpid()))));

    auto back = workbook::readFirstSheet(file);
    const auto& read = back.sheet(0);
    EXPECT_EQ(read.name(), "模板");
    EXPECT_EQ(read.text(1, 1), "*商品编号");
    EXPECT_EQ(read.comment(1, 1), "商品编号，必填项，字符");
    EXPECT_EQ(read.text(2, 1), "0001");
    ASSERT_TRUE(read.find(2, 7)->number);
    EXPECT_EQ(read.text(2, 7), "12.5");
    EXPECT_EQ(read.text(2, 8), "");
    EXPECT_TRUE(read.find(2, 1)->style.textFormat);
    // The text format does not turn a number into a text: the cell at 2,7 has both the format and
    // its number.
    EXPECT_TRUE(read.find(2, 7)->style.textFormat);
    EXPECT_EQ(read.find(3, 1)->style.fontSize, 14);
    EXPECT_EQ(read.find(1, 1)->style.fontSize, 11);
    EXPECT_NEAR(read.columnWidth(2), 20, 0.5);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(read.text(4, static_cast<int>(i) + 1), texts[i]);
        // "-12.50" reads like a number, but it was set as a text and must come back without one.
        EXPECT_FALSE(read.find(4, static_cast<int>(i) + 1)->number) << texts[i];
    }
}

TEST(WorkbookReading, ColumnFormatsAndAlignmentsReadBack) {
    using workbook::HAlign;
    using workbook::VAlign;
    workbook::Workbook book;
    auto& sheet = book.addSheet();
    sheet.sheetStyle().textFormat = true;
    sheet.setText(1, 2, "before");  // made before its column is formatted: keeps the sheet's style
    // A reference into the sheet: the alignments set through it are the column's, and cells made
    // in the column from here on start with them.
    auto& price = sheet.columnStyle(2);
    price.hAlign = HAlign::Right;
    price.vAlign = VAlign::Top;
    EXPECT_TRUE(price.textFormat) << "a column style starts as the sheet's";
    sheet.setText(2, 2, "12.5");
    sheet.setText(2, 3, "标题");
    // Changes this one cell; column 3 has no style of its own, so the cell began with the sheet's.
    sheet.style(2, 3).hAlign = HAlign::Center;
    sheet.style(2, 3).vAlign = VAlign::Center;
    testsupport::TemporaryDirectory folder;
    auto file = folder.path() / "aligned.xlsx";
    book.save(file);

    auto back = workbook::readFirstSheet(file);
    const auto& read = back.sheet(0);
    const auto* column = read.findColumnStyle(2);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->hAlign, HAlign::Right);
    EXPECT_EQ(column->vAlign, VAlign::Top);
    EXPECT_TRUE(column->textFormat);
    ASSERT_NE(read.findColumnStyle(1), nullptr) << "the other columns carry the sheet's style";
    EXPECT_EQ(read.findColumnStyle(1)->hAlign, HAlign::General);
    struct Case {
        int row, col;
        HAlign h;
        VAlign v;
    };
    // One cell for each source of a style: 1,2 was made before its column had a style and keeps
    // the sheet's plain alignment, 2,2 takes the column's, and 2,3 has its own. The file must keep
    // the three apart, although 1,2 lies in the formatted column.
    for (const Case& c : std::vector<Case>{{1, 2, HAlign::General, VAlign::Bottom},
                                           {2, 2, HAlign::Right, VAlign::Top},
                                           {2, 3, HAlign::Center, VAlign::Center}}) {
        ASSERT_NE(read.find(c.row, c.col), nullptr);
        EXPECT_EQ(read.find(c.row, c.col)->style.hAlign, c.h) << c.row << "," << c.col;
        EXPECT_EQ(read.find(c.row, c.col)->style.vAlign, c.v) << c.row << "," << c.col;
    }
}

TEST(WorkbookReading, TheOlderBinaryFormReadsItsFirstSheet) {
    testsupport::TemporaryDirectory folder;
    auto file = folder.path() / "old.xls";
    // Rows and columns count from 0 here and from 1 in the sheet read: the 12.5 at {1, 6} is
    // looked for at 2,7. The second list is the second sheet, which must not show up in the book.
    xlsfixture::writeXls(file,
                         {{0, 0, u"*商品编号", 0, true},
                          {1, 0, u"A01", 0, true},
                          {1, 6, u"", 12.5, false},
                          {1, 7, u"", 3, false},
                          {2, 0, u"B02", 0, true}},
                         {{0, 0, u"别处", 0, true}});
    workbook::Workbook book = workbook::readFirstSheet(file);
    ASSERT_EQ(book.sheetCount(), 1u);
    const auto& sheet = book.sheet(0);
    EXPECT_EQ(sheet.name(), "价格");
    EXPECT_EQ(sheet.text(1, 1), "*商品编号");
    EXPECT_EQ(sheet.text(2, 1), "A01");
    EXPECT_EQ(sheet.text(2, 7), "12.5");
    EXPECT_EQ(sheet.text(2, 8), "3");
    EXPECT_EQ(sheet.text(3, 1), "B02");
    EXPECT_EQ(sheet.text(2, 2), "");
}

TEST(WorkbookReading, RefusesWhatIsNoWorkbook) {
    testsupport::TemporaryDirectory folder;
    EXPECT_THROW(workbook::readFirstSheet(folder.path() / "missing.xlsx"), workbook::WorkbookError);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the next line reads it.
    std::ofstream(folder.path() / "text.xlsx") << "Item,Price\n";
    EXPECT_THROW(workbook::readFirstSheet(folder.path() / "text.xlsx"), workbook::WorkbookError);
    // A zip archive in good order, but without the parts of a workbook.
    writeReadingFixture(folder.path() / "other.xlsx", {{"word/document.xml", "<w/>"}});
    EXPECT_THROW(workbook::readFirstSheet(folder.path() / "other.xlsx"), workbook::WorkbookError);
    // The archive is whole and only the XML is broken: the fixture puts </sheetData> after this
    // while the row and its cell are still open.
    auto parts = readingFixtureParts("<row r=\"1\"><c r=\"A1\"><v>1</v>");  // cut short
    writeReadingFixture(folder.path() / "cut.xlsx", parts);
    EXPECT_THROW(workbook::readFirstSheet(folder.path() / "cut.xlsx"), workbook::WorkbookError);
}

// A sheet whose bytes were changed after it was written reads as well
// formed, but does not add up to its checksum: refused, though its rows
// are read as the part is inflated.
TEST(WorkbookReading, RefusesASheetThatDoesNotAddUpToItsChecksum) {
    testsupport::TemporaryDirectory folder;
    auto file = folder.path() / "changed.xlsx";
    // Stored and not deflated, so the sheet's XML stands in the file as it is and can be found and
    // changed there.
    writeReadingFixture(file, readingFixtureParts("<row r=\"1\"><c r=\"A1\"><v>1234</v></c></row>"), 0);  // stored
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = bytes.find("<v>1234</v>");
    ASSERT_NE(at, std::string::npos);
    // Read once unchanged, so that the refusal below can come from the changed byte alone.
    EXPECT_EQ(workbook::readFirstSheet(file).sheet(0).text(1, 1), "1234");
    // The 3 skips "<v>", and 1234 becomes 9234. The length stays the same, so the sizes and
    // offsets in the archive still hold and the XML is still well formed; the checksum alone no
    // longer fits.
    bytes[at + 3] = '9';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    for (bool rowByRow : {false, true}) {
        try {
            if (rowByRow) workbook::readFirstSheetRows(file, [](const workbook::RowCells&, int) {});
            else workbook::readFirstSheet(file);
            ADD_FAILURE() << "read";
        } catch (const workbook::WorkbookError& e) {
            // This is the wording of ZipArchive, part and then file. A fault in the XML has "is
            // damaged: " right after the part's name, so the two kinds of refusal can be told
            // apart.
            EXPECT_NE(std::string(e.what()).find("xl/sheets/first.xml in "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("is damaged"), std::string::npos) << e.what();
        }
    }
}

// A sheet of many pieces read row by row is inflated ahead of the scanning,
// on a thread of its own: every row comes once, in order; a reader that
// stops at a row stops the inflating too; a stream that breaks part way is
// told as damaged after the rows before the break.
TEST(WorkbookReading, RowByRowALongSheetIsInflatedAheadOfItsRows) {
    testsupport::TemporaryDirectory folder;
    constexpr int kRows = 40000;  // some 3 MB of XML: a dozen of the inflater's pieces
    std::string sheetData;
    for (int row = 1; row <= kRows; ++row) {
        const std::string r = std::to_string(row);
        // Column B has a number worked out from the row, so that rows lost, doubled or joined
        // wrongly at the edge of a piece change the sum: row 13 holds 102947 % 100003 = 2944. The
        // largest product, 40000 * 7919, still fits an int.
        sheetData += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>N" + r +
                     "</t></is></c><c r=\"B" + r + "\"><v>" + std::to_string(row * 7919 % 100003) + "</v></c></row>";
    }
    auto file = folder.path() / "long.xlsx";
    writeReadingFixture(file, readingFixtureParts(sheetData));
    int next = 1;
    // Up to 40000 numbers of up to 100002 add up to some 4 billion, more than a 32-bit int holds.
    long long sum = 0;
    ASSERT_TRUE(workbook::readFirstSheetRows(file, [&](const workbook::RowCells& row, int at) {
        // Compares and then counts on, so a row that is skipped or comes twice fails at once; a
        // sheet that ends early is found by the check of next after the reading.
        EXPECT_EQ(at, next++);
        sum += std::stoll(row.find(2)->text);
    }));
    long long expected = 0;
    for (int row = 1; row <= kRows; ++row) expected += row * 7919 % 100003;
    EXPECT_EQ(next, kRows + 1);
    EXPECT_EQ(sum, expected);

    // A type of the test's own shows that what the callback throws comes through unchanged. At row
    // 2 most of the sheet is still to be inflated, and the inflating thread may be waiting for a
    // free piece: it has to be woken and joined before the exception can leave, or the test would
    // hang here.
    struct Stop {};
    EXPECT_THROW(workbook::readFirstSheetRows(file, [](const workbook::RowCells&, int at) {
                     if (at == 2) throw Stop{};
                 }),
                 Stop);

    // The sheet's stream carries its first half in stored blocks, then a
    // block of no type there is: inflating fails there.
    auto parts = readingFixtureParts(sheetData);
    const std::string sheet = parts["xl/sheets/first.xml"];
    // The archive is first written without the sheet, which is added below with a stream made by
    // hand.
    parts.erase("xl/sheets/first.xml");
    auto broken = folder.path() / "broken.xlsx";
    writeReadingFixture(broken, parts);
    std::string stream;
    // A stored block of a deflate stream holds at most 65535 bytes, so half the sheet takes many
    // of them; the last one is shorter.
    for (std::size_t at = 0; at < sheet.size() / 2; at += 65535) {
        const auto n = static_cast<unsigned>(std::min<std::size_t>(65535, sheet.size() / 2 - at));
        // A zero byte begins a block that is not the last one, of type 0, stored; its remaining
        // bits are padding.
        stream += '\0';
        // The length and then its complement, each as two bytes with the low one first. A full
        // block of 65535 gives FF FF 00 00.
        for (unsigned v : {n, ~n & 0xFFFFu}) stream += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        stream.append(sheet, at, n);
    }
    // In bits 111: the last block, of type 3, which deflate reserves and zlib refuses.
    stream += '\x07';
    // Adds to the archive written above and keeps the parts it has.
    zipFile zip = zipOpen64(broken.string().c_str(), APPEND_STATUS_ADDINZIP);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    // The final 1 asks for raw writing: the entry is marked as deflated, but the bytes go in as
    // they are given.
    ASSERT_EQ(zipOpenNewFileInZip2(zip, "xl/sheets/first.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 1),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, stream.data(), static_cast<unsigned>(stream.size())), ZIP_OK);
    // Raw writing leaves the size and the checksum to the caller. Both are those of the whole
    // sheet, so the entry looks right until the inflating reaches the bad block.
    zipCloseFileInZipRaw(zip, sheet.size(),
                         crc32(0, reinterpret_cast<const Bytef*>(sheet.data()), static_cast<uInt>(sheet.size())));
    zipClose(zip, nullptr);
    file = broken;
    int handed = 0;
    try {
        workbook::readFirstSheetRows(file, [&](const workbook::RowCells&, int) { ++handed; });
        ADD_FAILURE() << "read";
    } catch (const workbook::WorkbookError& e) {
        EXPECT_NE(std::string(e.what()).find("xl/sheets/first.xml in "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("is damaged"), std::string::npos) << e.what();
    }
    // More than none shows that the rows before the break were handed over before the failure was
    // thrown; fewer than kRows shows that the reading did not get past it.
    EXPECT_GT(handed, 0);
    EXPECT_LT(handed, kRows);
}

// What other writers put into the XML parts: references, CDATA, comments,
// processing instructions, single quotes, namespace prefixes and
// declarations on any element, line ends of another system.
TEST(WorkbookReading, TheXmlFormsOfOtherWritersReadAsTheirText) {
    testsupport::TemporaryDirectory folder;
    auto file = folder.path() / "forms.xlsx";
    // The forms stand where a simple reader would miss them: a comment and an instruction before
    // the first row, the cell type "str" with its t written as &#116;, spaces around the = of an
    // attribute, and a namespace declared on a cell. The two character references in A1 give the
    // same two characters whether hexadecimal or decimal.
    auto parts = readingFixtureParts(
        "<!-- written elsewhere --><?pi data?>"
        "<row r='1'><c r='A1' t='inlineStr'><is><t>a&amp;b &lt;&#x4E2D;&#25991;&gt; &quot;&apos;</t></is></c>"
        "<c r=\"B1\" t=\"s&#116;r\" xmlns:r=\"urn:x\"><v><![CDATA[<x> & y]]></v></c>"
        "<c  r = \"C1\"  t=\"inlineStr\" ><is><t>one\r\ntwo\rthree</t></is></c>"
        "<c r=\"D1\"><v>+5</v></c><c r=\"E1\"><v>12.50</v></c>"
        // Marks of characters: a pair of UTF-16 halves is one character; a
        // half alone or a NUL names none, and stays as written.
        "<c r=\"F1\" t=\"inlineStr\"><is><t>_x0041__xD83D__xDE00_|_xD800_|_xDE00__x0041_|_x0000_</t></is></c></row>");
    writeReadingFixture(file, parts);
    const auto book = workbook::readFirstSheet(file);
    const auto& sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(1, 1), "a&b <中文> \"'");
    EXPECT_EQ(sheet.text(1, 2), "<x> & y");
    // XML takes a carriage return, with or without a line feed after it, as one line feed.
    EXPECT_EQ(sheet.text(1, 3), "one\ntwo\nthree");
    EXPECT_EQ(sheet.text(1, 4), "5");
    EXPECT_EQ(sheet.text(1, 5), "12.5");
    // D83D and DE00 together are U+1F600, the four bytes F0 9F 98 80 in UTF-8. After the lone
    // DE00, which stays as written, the mark for A is still read.
    EXPECT_EQ(sheet.text(1, 6), "A\xF0\x9F\x98\x80|_xD800_|_xDE00_A|_x0000_");
}

// A damaged part is refused, named, with the line where it went wrong; a
// file cannot make the reader expand entities of its own.
TEST(WorkbookReading, RefusesXmlThatIsNotWellFormed) {
    testsupport::TemporaryDirectory folder;
    // Each sheet has one fault, paired with words the message must contain. &nbsp; belongs to HTML
    // and not to XML's own five entities; C3 opens a two-byte character that 28 cannot finish;
    // &#0; names a character XML does not allow even as a reference.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<row r=\"1\"><c r=\"A1\"><v>1</c></row>", "mismatched tag"},
        {"<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&nbsp;</v></c></row>", "undefined entity"},
        {"<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#0;</v></c></row>", "invalid character"},
        {"<row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xC3\x28</v></c></row>", "invalid UTF-8"},
        {"<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\x01</v></c></row>", "control character"},
        {"<row r=\"1\" r=\"2\"></row>", "duplicate attribute"},
        {"<row r=\"<1\"></row>", "'<' in an attribute value"},
        {"<row r=\"1\"/>\n<!-- a comment left open", "unclosed comment"},
    };
    for (const auto& [data, why] : cases) {
        SCOPED_TRACE(data);
        auto file = folder.path() / "damaged.xlsx";
        std::filesystem::remove(file);
        auto parts = readingFixtureParts(data);
        writeReadingFixture(file, parts);
        try {
            workbook::readFirstSheet(file);
            ADD_FAILURE() << "read";
        } catch (const workbook::WorkbookError& e) {
            EXPECT_NE(std::string(e.what()).find("xl/sheets/first.xml is damaged: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
    auto file = folder.path() / "entities.xlsx";
    auto parts = readingFixtureParts("<row r=\"1\"/>");
    // &b; stands for four times &a;, 40 letters in all: the file is to be refused even at so small
    // a size.
    parts["xl/sheets/first.xml"] =
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<worksheet><sheetData><row r=\"1\"><c t=\"str\"><v>&b;</v></c></row></sheetData></worksheet>";
    writeReadingFixture(file, parts);
    EXPECT_THROW(workbook::readFirstSheet(file), workbook::WorkbookError);
}

TEST(WorkbookReading, GeneralNumberTexts) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 is 0.30000000000000004 as a double and rounds to 0.3 at 15 significant digits.
    // 123456789012345678 has 18 digits, so it takes an exponent and its fifteenth digit rounds up
    // from 5 to 6.
    for (const Case& c : {Case{0, "0"}, Case{1234.5, "1234.5"}, Case{-1, "-1"}, Case{0.1 + 0.2, "0.3"},
                          Case{123456789012345678.0, "1.23456789012346E+17"}, Case{1e-10, "1E-10"},
                          Case{0.00012, "0.00012"}, Case{99999999999999.9, "99999999999999.9"}})
        EXPECT_EQ(workbook::generalNumberText(c.value), c.text) << c.value;
    // A text the general form would write as it stands is taken as it stands.
    for (const char* written : {"0", "12.5", "-0.5", "1234567.891", "0.0001", "0.000123456789012345", "999999999999999",
                                "-12345678901234.5", "0.1"}) {
        // Both directions are checked because the reading relies on them: where this is true it
        // keeps the file's text, which must equal what would be written from the number. Zeros
        // before the first other digit do not count towards the 15, as in 0.000123456789012345.
        EXPECT_TRUE(workbook::isGeneralNumberText(written)) << written;
        EXPECT_EQ(workbook::generalNumberText(std::strtod(written, nullptr)), written);
    }
    // Either no number at all or a number in another form: a zero too many in front or behind, a
    // plus sign, a space, an exponent, or 16 and more significant digits.
    for (const char* written : {"", "-", "-0", "00", "012", "12.50", "1.", ".5", "1E+20", "0.00001", "+5", " 5",
                                "1234567890123456", "1.234567890123456", "0.30000000000000004"})
        EXPECT_FALSE(workbook::isGeneralNumberText(written)) << written;
}

}  // namespace
