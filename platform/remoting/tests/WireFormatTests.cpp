/*
 * Checks the byte format without sockets: values are written to a buffer, read back and compared.
 * The round trips cover plain values, arrays and the objects that travel by value. The remaining
 * tests feed the writer an object it cannot send and the reader bytes that are cut short,
 * oversized, unknown or nested too deep, and expect a particular error number.
 */
#include <gtest/gtest.h>

#include "ado/Ado.h"
#include "ado/Recordset.h"
#include "automation/DynamicObject.h"
#include "automation/SafeArray.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "remoting/Messages.h"
#include "remoting/WireFormat.h"

namespace {

using automation::Variant;
using namespace remoting;

Variant roundTrip(const Variant& v) {
    WireWriter out;
    writeVariant(out, v);
    WireReader in(out.bytes());
    Variant back = readVariant(in);
    // A reader that stops early could still return the right value, but would misread whatever
    // follows it in a longer message.
    EXPECT_TRUE(in.atEnd());
    return back;
}

// Gives 0 when the bytes are read without an error, so a case that is wrongly accepted fails the
// comparison with CallFailed.
int32_t errorNumberReading(const std::string& bytes) {
    try {
        WireReader in(bytes);
        readVariant(in);
    } catch (const automation::AutomationError& e) {
        return e.number();
    }
    return 0;
}

TEST(WireFormat, CarriesEveryPlainValueAsItIs) {
    const Variant values[] = {Variant(),
                              Variant::null(),
                              Variant::missing(),
                              Variant(true),
                              Variant(uint8_t{200}),
                              Variant(int16_t{-7}),
                              Variant(int32_t{-2147483647}),
                              Variant(static_cast<long long>(1) << 40),
                              Variant(1.5f),
                              Variant(-2.25),
                              Variant(automation::Currency::fromScaled(123456789)),
                              Variant(automation::Date{46218.75}),
                              Variant("中文 and \0 text"),
                              Variant(automation::ErrorValue{-2147352572}),
                              Variant::nothing()};
    for (const auto& v : values) {
        Variant back = roundTrip(v);
        // sameAs is given the original, and the type name is printed on failure, since the loop
        // alone would not show which value was lost.
        EXPECT_TRUE(back.sameAs(v)) << v.typeName();
    }
}

TEST(WireFormat, KeepsArraysWithTheirBoundsAndElementType) {
    // Each pair is a lower bound and a count: {1, 2} runs from 1 to 2 and {-1, 3} from -1 to 1. A
    // negative bound shows that neither end assumes arrays start at 0 or 1.
    auto grid = automation::SafeArray::create(automation::VarType::Variant, {{1, 2}, {-1, 3}});
    grid->at(1, -1) = Variant("a");
    grid->at(2, 1) = Variant(automation::SafeArray::of({Variant(202), Variant(80), Variant("nested")}));
    Variant back = roundTrip(Variant(grid));
    ASSERT_TRUE(back.isArray());
    const auto& a = *back.arr();
    EXPECT_EQ(a.dimensions(), 2);
    EXPECT_EQ(a.lbound(2), -1);
    EXPECT_EQ(a.ubound(2), 1);
    EXPECT_EQ(a.at(1, -1).toString(), "a");
    EXPECT_EQ(a.at(2, 1).arr()->at(2).toString(), "nested");
    // An element type other than Variant must survive as well; the tags of the single elements
    // would not restore it.
    auto bytes = automation::SafeArray::create(automation::VarType::Byte, {{0, 2}});
    bytes->at(0) = Variant(uint8_t{1});
    EXPECT_EQ(roundTrip(Variant(bytes)).arr()->elementType(), automation::VarType::Byte);
}

TEST(WireFormat, CarriesDictionariesVectorsAndRecordsetsByValue) {
    auto inner = lumo::Dictionary::create();
    inner->setItem("kg", Variant("千克"));
    auto list = lumo::Vector::create();
    list->add(Variant(1));
    // The same dictionary is put into the list and into the outer dictionary, so a codec has to
    // write it in both places.
    list->add(Variant(inner));
    auto dict = lumo::Dictionary::create();
    dict->setItem("单位", Variant(inner));
    dict->setItem("List", Variant(list));
    Variant back = roundTrip(Variant(dict));
    auto copy = std::dynamic_pointer_cast<lumo::Dictionary>(back.toObject());
    ASSERT_TRUE(copy);
    // The copy must be an object of its own, not the one that was sent.
    EXPECT_NE(copy, dict);
    auto innerCopy = std::dynamic_pointer_cast<lumo::Dictionary>(copy->item("单位").toObject());
    EXPECT_EQ(innerCopy->item("kg").toString(), "千克");
    auto listCopy = std::dynamic_pointer_cast<lumo::Vector>(copy->item("List").toObject());
    EXPECT_EQ(listCopy->count(), 2);

    ado::registerClasses();
    auto rs = std::make_shared<ado::Recordset>();
    rs->fields()->call("Append", "FName", 202, 20);
    rs->fields()->call("Append", "FWhen", 135, 8, 0x20);
    rs->open();
    rs->addNew();
    rs->setValue(0, Variant("总部"));
    rs->setValue(1, Variant(automation::Date{46218.5}));
    // The first row is left without an update() of its own; the count of 2 below shows that adding
    // the next one keeps it.
    rs->addNew();
    rs->setValue(0, Variant("分部"));
    rs->setValue(1, Variant::null());
    rs->update();
    rs->moveFirst();
    // Puts the sender on the second row on purpose. The copy is expected to start at the first,
    // while the sender must still stand on the second after it has been written.
    rs->moveNext();
    auto rsCopy = std::dynamic_pointer_cast<ado::Recordset>(roundTrip(Variant(rs)).toObject());
    ASSERT_TRUE(rsCopy);
    EXPECT_EQ(rsCopy->recordCount(), 2);
    EXPECT_EQ(rsCopy->value("FName").toString(), "总部");
    EXPECT_EQ(rsCopy->value("FWhen").toDate().serial, 46218.5);
    rsCopy->moveNext();
    EXPECT_TRUE(rsCopy->value("FWhen").isNull());
    // Sending it moved nothing of the sender's.
    EXPECT_EQ(rs->value("FName").toString(), "分部");
    // A recordset that was never opened has no rows or fields to send and must arrive closed, not
    // fail.
    auto closed =
        std::dynamic_pointer_cast<ado::Recordset>(roundTrip(Variant(std::make_shared<ado::Recordset>())).toObject());
    EXPECT_EQ(closed->state(), 0);
}

TEST(WireFormat, RefusesObjectsThatCannotCross) {
    WireWriter out;
    try {
        writeVariant(out, Variant(std::make_shared<automation::DynamicObject>("Window")));
        FAIL();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), err::CannotPass);
        // The message has to name the class, or the caller could not tell which of several values
        // was refused.
        EXPECT_NE(e.description().find("Window"), std::string::npos);
    }
}

TEST(WireFormat, RefusesDamagedBytes) {
    WireWriter text;
    writeVariant(text, Variant("abcdef"));
    std::string good = text.bytes();
    // An array header that announces 1073741824 elements and then ends. It has to be refused by
    // comparing the count with the bytes left, before memory is set aside.
    WireWriter huge;
    huge.u8(32);
    huge.u16(12);
    huge.u8(1);
    huge.i32(0);
    huge.i32(1 << 30);
    // A well-formed object header whose codec name is not among the known ones.
    WireWriter unknownCodec;
    unknownCodec.u8(9);
    unknownCodec.u8(1);
    unknownCodec.text("Scripting.FileSystemObject");
    std::string deep;
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end. With a limit of 64, reading stops on entering the 65th level, well before the
    // hundredth.
    for (int i = 0; i < 100; ++i) deep += std::string("\x20\x0c\x00\x01\x00\x00\x00\x00\x01\x00\x00\x00", 12);
    // The empty text has no tag to read. The shortened one announces 6 characters and holds 5. The
    // single byte is 99, which is no tag.
    const std::string cases[] = {"", good.substr(0, good.size() - 1), "\x63", huge.bytes(), unknownCodec.bytes(), deep};
    for (const auto& bytes : cases) EXPECT_EQ(errorNumberReading(bytes), err::CallFailed) << bytes.size();
    // A whole, undamaged message of the wrong kind must be refused too.
    EXPECT_THROW(decodeRequest(encodeReply(Reply{})), automation::AutomationError);
}

}  // namespace
