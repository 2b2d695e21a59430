// The XML scanner over a document handed over in pieces of any size must
// see the same events, and refuse the same damage at the same line, as
// over the document whole: a token cut at the end of a piece is read again
// with the next piece.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "XmlScanner.h"
#include "workbook/Workbook.h"

namespace {

// Every event written down: "<name a=v>", "</name>", "[text]".
struct XmlEventLog {
    std::string log;
    void start(std::string_view name, const workbook::XmlAttributes& a) {
        log += "<" + std::string(name);
        for (const auto& [attribute, value] : a) log += " " + std::string(attribute) + "=" + std::string(value);
        log += ">";
    }
    void end(std::string_view name) { log += "</" + std::string(name) + ">"; }
    void text(std::string_view text) { log += "[" + std::string(text) + "]"; }
    bool wantsText() const { return true; }
};

// The events of the document, or the error it is refused with.
std::string scannedWhole(const std::string& xml) {
    XmlEventLog events;
    workbook::XmlBuffers buffers;
    try {
        workbook::parseXml(xml, "part.xml", events, buffers);
    } catch (const workbook::WorkbookError& e) {
        return events.log + " ! " + e.what();
    }
    return events.log;
}

std::string scannedInPieces(const std::string& xml, std::size_t piece) {
    XmlEventLog events;
    workbook::XmlBuffers buffers;
    std::size_t at = 0;
    auto readSome = [&](char* into, std::size_t room) {
        const std::size_t n = std::min({piece, room, xml.size() - at});
        xml.copy(into, n, at);
        at += n;
        return n;
    };
    try {
        workbook::parseXmlPieces(readSome, "part.xml", events, buffers);
    } catch (const workbook::WorkbookError& e) {
        return events.log + " ! " + e.what();
    }
    return events.log;
}

const std::vector<std::string> kScannedDocuments = {
    // What the writers of workbooks put into their parts.
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a <comment> -->\n<x:sheet xmlns:x=\"urn:x\" id='7'>"
    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\" s = '3' ><is><t xml:space=\"preserve\"> a&amp;b &#x4E2D;&#25991;\r\n"
    "</t></is></c><c r=\"B1\" t=\"s&#116;r\"><v><![CDATA[<x> & ]] y]]></v></c><c r=\"C1\"/></row>"
    "<?pi data > more?><row r=\"2\" t=\"a > b\"><c r=\"A2\"><v>12.50</v></c></row>\n</x:sheet>\n",
    // Damage at the start, in the middle and at the end, on later lines.
    "<a>\n<b r=\"1\">\n<c>text</b></a>",
    "<a>\n<b r=\"1\" r=\"2\"/></a>",
    "<a>\n\n<b r=\"<1\"/></a>",
    "<a>\n<b>&nbsp;</b></a>",
    "<a>\n<b>\xC3\x28</b></a>",
    "<a>\n<b/>\n<!-- a comment left open",
    "<a>\n<b/>\n<![CDATA[ left open",
    "<a>\n<b/>\n",
    "<a/>\n<b/>",
    "<a/>junk",
    "text <a/>",
    "<!DOCTYPE a [<!ENTITY b \"c\">]><a>&b;</a>",
    "<a",
    "<a b",
    "<a b=",
    "<a b='1",
    "</",
    "",
    "<",
};

TEST(XmlScanning, InPiecesOfAnySizeAsWhole) {
    for (const std::string& xml : kScannedDocuments) {
        const std::string whole = scannedWhole(xml);
        for (std::size_t piece : {1, 3, 64}) {
            SCOPED_TRACE(xml + " in pieces of " + std::to_string(piece));
            EXPECT_EQ(scannedInPieces(xml, piece), whole);
        }
    }
    // Well-formed documents are read through; damaged ones refused with their line.
    EXPECT_EQ(scannedWhole(kScannedDocuments[0]).find(" ! "), std::string::npos) << scannedWhole(kScannedDocuments[0]);
    EXPECT_NE(scannedWhole(kScannedDocuments[0]).find("[ a&b 中文\n]"), std::string::npos);
    EXPECT_NE(scannedWhole(kScannedDocuments[1]).find("mismatched tag </b> at line 3"), std::string::npos);
    EXPECT_NE(scannedWhole(kScannedDocuments[6]).find("unclosed comment at line 3"), std::string::npos);
}

// Tags and texts of the shape most of a sheet is written in are read by a
// quicker road; each case below steps off it at one place, and must be read
// (or refused, with the same message and line) as by the general road.
// Each is written inside "<sheet>\n...</sheet>"; the log after the root's start.
const std::vector<std::pair<std::string, std::string>> kQuickRoadEdges = {
    // Tags: the common shape, then a duplicate, a prefix, a namespace, a
    // reference, a blank or byte to replace or refuse, other blanks and quotes.
    {"<c r=\"A1\" s=\"2\" t=\"s\"><v>3</v></c>",
     "<c r=A1 s=2 t=s><v>[3]</v></c></sheet>"},
    {"<c r=\"A1\" r=\"B1\"/>",
     " ! part.xml is damaged: duplicate attribute r at line 2"},
    {"<c r=\"A1\" s=\"1\" r=\"B1\"/>",
     " ! part.xml is damaged: duplicate attribute r at line 2"},
    {"<c r=\"A1\" x:r=\"B1\"/>",
     "<c r=A1 r=B1></c></sheet>"},
    {"<c r=\"A1\" xmlns=\"urn:x\" t=\"s\"/>",
     "<c r=A1 t=s></c></sheet>"},
    {"<c xmlns:x=\"urn:x\" x:r=\"A1\"/>",
     "<c r=A1></c></sheet>"},
    {"<x:c r=\"A1\"><x:v>1</x:v></x:c>",
     "<c r=A1><v>[1]</v></c></sheet>"},
    {"<c r=\"A&amp;1\" t=\"&#x73;\"/>",
     "<c r=A&1 t=s></c></sheet>"},
    {"<c r=\"A<1\"/>",
     " ! part.xml is damaged: '<' in an attribute value at line 2"},
    {"<c r=\"A\t1\n\"/>",
     "<c r=A 1 ></c></sheet>"},
    {"<c r=\"A\x01" "\"/>",
     " ! part.xml is damaged: a control character at line 2"},
    {"<c r=\"\xC3" "(\"/>",
     " ! part.xml is damaged: not well-formed (invalid UTF-8) at line 2"},
    {"<c r=\"\xE4" "\xB8" "\xAD" "\"/>",
     "<c r=\xE4" "\xB8" "\xAD" "></c></sheet>"},
    {"<c  r=\"A1\"\ts = \"1\" />",
     "<c r=A1 s=1></c></sheet>"},
    {"<c r='A1' t='a\"b'/>",
     "<c r=A1 t=a\"b></c></sheet>"},
    {"<c r=\"a>b\"/>",
     "<c r=a>b></c></sheet>"},
    {"<c r=\"A1\"/ >",
     " ! part.xml is damaged: not well-formed at line 2"},
    {"<c r=\"A1\"s=\"1\"/>",
     " ! part.xml is damaged: not well-formed at line 2"},
    {"<c r=\"A1\"ts=\"1\"/>",
     " ! part.xml is damaged: not well-formed at line 2"},
    {"<c.r=\"1\"/>",
     " ! part.xml is damaged: not well-formed at line 2"},
    {"<c r='A1\"/>",
     " ! part.xml is damaged: unclosed token at line 2"},
    {"<c r=\"A1\" s/>",
     " ! part.xml is damaged: not well-formed at line 2"},
    {"<c r=\"A1\" 1s=\"1\"/>",
     " ! part.xml is damaged: not well-formed at line 2"},
    {"<1c/>",
     " ! part.xml is damaged: not well-formed at line 2"},
    {"<c-d r=\"1\"/><_e/><f.g/>",
     "<c-d r=1></c-d><_e></_e><f.g></f.g></sheet>"},
    {"<c r=\"A1\"",
     " ! part.xml is damaged: not well-formed at line 2"},
    {"<c r=\"A1",
     " ! part.xml is damaged: unclosed token at line 2"},
    {"<v>12.5</v><v>1&amp;2</v><v>1\r\n2</v><v>a\"b</v><v>\xE4" "\xB8" "\xAD" "</v>",
     "<v>[12.5]</v><v>[1&2]</v><v>[1\n2]</v><v>[a\"b]</v><v>[\xE4" "\xB8" "\xAD" "]</v></sheet>"},
    {"<v>1\x01" "</v>",
     "<v> ! part.xml is damaged: a control character at line 2"},
    {"<v>\xC3" "(</v>",
     "<v> ! part.xml is damaged: not well-formed (invalid UTF-8) at line 2"},
    {"<v>&nbsp;</v>",
     "<v> ! part.xml is damaged: an undefined entity &nbsp; at line 2"},
    {"<v>12",
     "<v>[12] ! part.xml is damaged: mismatched tag </sheet> at line 2"},
    {"<v>1</v ><v>2</v\n>",
     "<v>[1]</v><v>[2]</v></sheet>"},
    {"<v>1</w>",
     "<v>[1] ! part.xml is damaged: mismatched tag </w> at line 2"},
    {"<v>1</vv>",
     "<v>[1] ! part.xml is damaged: mismatched tag </vv> at line 2"},
    {"<vv>1</v>",
     "<vv>[1] ! part.xml is damaged: mismatched tag </v> at line 2"},
    {"<v>1</V>",
     "<v>[1] ! part.xml is damaged: mismatched tag </V> at line 2"},
    {"<x:v>1</v>",
     "<v>[1] ! part.xml is damaged: mismatched tag </v> at line 2"},
    {"<v>1</v",
     "<v>[1] ! part.xml is damaged: not well-formed at line 2"},
};

TEST(XmlScanning, TagsAndTextsOffTheCommonShapeAreReadAsEver) {
    const std::string head = "<sheet>[\n]";
    for (const auto& [inside, expected] : kQuickRoadEdges) {
        const std::string xml = "<sheet>\n" + inside + "</sheet>";
        const std::string whole = scannedWhole(xml);
        SCOPED_TRACE(inside);
        EXPECT_EQ(whole, head + expected);
        for (std::size_t piece : {1, 5}) EXPECT_EQ(scannedInPieces(xml, piece), whole) << "in pieces of " << piece;
    }
    // Outside the root: the general road's own.
    EXPECT_EQ(scannedWhole("<a r=\"1\"/><b r=\"1\"/>"),
              "<a r=1></a> ! part.xml is damaged: junk after the document element at line 1");
    EXPECT_EQ(scannedWhole("<a r=\"1\">x</a>y"),
              "<a r=1>[x]</a> ! part.xml is damaged: junk after the document element at line 1");
    EXPECT_EQ(scannedWhole("<a/></a>"), "<a></a> ! part.xml is damaged: mismatched tag </a> at line 1");
}

}  // namespace
