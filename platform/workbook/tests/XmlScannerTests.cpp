// The XML scanner over a document handed over in pieces of any size must
// see the same events, and refuse the same damage at the same line, as
// over the document whole: a token cut at the end of a piece is read again
// with the next piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlScanner.h"
#include "workbook/Workbook.h"

namespace {

// Every event written down: "<name a=v>", "</name>", "[text]".
struct XmlEventLog {
    std::string log;
    void start(std::string_view name, const workbook::XmlAttributes& a) {
        log += "<" + std::string(name);
        for (const char* attribute : {"r", "t", "s", "id", "space"})
            if (!a.get(attribute).empty()) log += " " + std::string(attribute) + "=" + std::string(a.get(attribute));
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

}  // namespace
