/*
 * Checks the shared StringTools object and the settings object it hands out, mostly through
 * late-bound calls as scripts make them. The expected texts mix Chinese and ASCII characters
 * because the byte functions count two bytes for the one and one for the other.
 */
#include <gtest/gtest.h>

#include "automation/DynamicObject.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "automation/SafeArray.h"
#include "lumo/Dictionary.h"
#include "lumo/Registration.h"
#include "lumo/StringTools.h"
#include "lumo/Vector.h"
#include "system/TemporarySettings.h"

using automation::ObjectPtr;
using automation::Variant;

TEST(StringTools, OneGlobalMeasuringGbkBytes) {
    lumo::registerClasses();
    ObjectPtr tools = automation::CreateObject("Lumo.StringTools");
    // Class names ignore case, and both creations must give the very instance that C++ code gets
    // from instance().
    EXPECT_EQ(tools, automation::CreateObject("LUMO.STRINGTOOLS"));
    EXPECT_EQ(tools, lumo::StringTools::instance());

    // Three Chinese characters at 2 bytes and four ASCII characters at 1 byte make 10.
    EXPECT_EQ(tools->call("ByteLen", "会员卡No.1").toLong(), 10);
    // Two characters fill 4 bytes; the fifth byte would be half of the third character, so that
    // one is dropped.
    EXPECT_EQ(tools->call("ByteLeft", "会员卡No.1", 5).toString(), "会员");
    EXPECT_EQ(tools->call("ByteLeft", "会员卡No.1", 8).toString(), "会员卡No");
    // Byte positions start at 1: "ab" takes bytes 1 and 2, so the first Chinese character is bytes
    // 3 and 4.
    EXPECT_EQ(tools->call("ByteMid", "ab会员", 3, 2).toString(), "会");
    EXPECT_EQ(tools->call("ByteMid", "ab会员", 3).toString(), "会员");
    EXPECT_EQ(tools->call("ByteMid", "ab会员", 4).toString(), "员");  // a cut 会 is left out
}

TEST(StringTools, ValueOr) {
    auto& t = *lumo::StringTools::instance();
    EXPECT_EQ(t.valueOr(Variant::null(), 0).toLong(), 0);
    EXPECT_EQ(t.valueOr(Variant(), "x").toString(), "x");
    EXPECT_EQ(t.valueOr(Variant(""), 0).toLong(), 0);
    // Zero is a value, so the fallback of 5 is not used.
    EXPECT_EQ(t.valueOr(Variant(0), 5).toLong(), 0);
    EXPECT_EQ(t.valueOr(Variant("a"), "").toString(), "a");
    // A field counts by its default value; an object without one is a value.
    auto field = std::make_shared<automation::DynamicObject>("Field");
    // The default value is Null at first, so the field counts as blank until a text is assigned
    // below.
    field->property("Value", Variant::null()).defaultMember("Value");
    EXPECT_EQ(t.valueOr(Variant(field), "none").toString(), "none");
    field->let("Value", Variant("FModel"));
    EXPECT_EQ(t.valueOr(Variant(field), "none").toString(), "FModel");
    // A Vector's default member needs an index, so reading its value raises an error and valueOr
    // returns the object itself.
    EXPECT_TRUE(t.valueOr(Variant(lumo::Vector::create()), 1).isObject());
    auto tools = lumo::StringTools::instance();
    EXPECT_EQ(tools->call("ValueOr", Variant::null(), "").toString(), "");
}

TEST(StringTools, FormatText) {
    auto tools = lumo::StringTools::instance();
    auto values = automation::SafeArray::of({Variant("卡号"), Variant(12), Variant::null()});
    EXPECT_EQ(tools->call("FormatText", "没有查询到名称包含\"%1\"的数据", values).toString(),
              "没有查询到名称包含\"卡号\"的数据");
    // Null gives empty text for %3, which leaves two hyphens side by side. There is no fourth
    // value, so %4 stays, and in "%%1" the first percent sign is plain text before value 1.
    EXPECT_EQ(tools->call("FormatText", "%2-%1-%3-%4-%%1", values).toString(), "12-卡号--%4-%卡号");
    EXPECT_EQ(tools->call("FormatText", "%1 and %10", Variant("x")).toString(), "x and x0");
    auto list = lumo::Vector::create();
    list->add("a");
    list->add("b");
    // A Vector supplies its items like an array, and placeholders may come in any order.
    EXPECT_EQ(tools->call("FormatText", "%2%1", Variant(list)).toString(), "ba");
    EXPECT_EQ(tools->formatText("%1/%2", std::vector<std::string>{"p", "q"}), "p/q");
}

// Values written through one settings object must be readable through the other, since both work
// on the current store.
TEST(StringTools, SettingsObject) {
    sys::TemporarySettings temp;
    lumo::registerClasses();
    ObjectPtr reg = automation::CreateObject("Lumo.Reg");
    ObjectPtr viaTools = lumo::StringTools::instance()->get("Settings").toObject();
    ASSERT_TRUE(viaTools);

    // Nothing is stored under this name yet, so the fallback comes back.
    EXPECT_EQ(reg->call("GetKeyValue", "HKLM\\Software\\Tessary\\MLang", "EnableSwitch", int16_t(0)).toLong(), 0);
    reg->call("SetKeyValue", "HKLM\\Software\\Tessary\\MLang", "EnableSwitch", 1);
    // Written with the long root name, then read below with the short one and a trailing
    // backslash: both spellings lead to the same key.
    reg->call("SetKeyValue", "HKEY_LOCAL_MACHINE\\Software\\Tessary\\Logger\\Sorvin123", "LogDir", "/var/log/r");
    // Paths and names ignore case. The stored 1 comes back as a Long although the fallback is a
    // 16-bit integer, because the fallback's type plays no part once a value is found.
    Variant v = viaTools->call("GetKeyValue", "hklm\\software\\tessary\\mlang", "enableswitch", int16_t(0));
    EXPECT_EQ(v.type(), automation::VarType::Long);
    EXPECT_EQ(v.toLong(), 1);
    EXPECT_EQ(reg->call("GetKeyValue", "HKLM\\Software\\Tessary\\Logger\\Sorvin123\\", "LogDir", "").toString(),
              "/var/log/r");
    // With no fallback given, an absent value reads as Empty.
    EXPECT_TRUE(reg->call("GetKeyValue", "HKLM\\Software\\Nothing", "x").isEmpty());

    EXPECT_EQ(viaTools->call("ReadSetting", "ovp", "Configuration", "LocalDataPath", "D:\\").toString(), "D:\\");
    reg->call("SaveSetting", "Ovp", "Configuration", "LocalDataPath", "/srv/data/");
    EXPECT_EQ(viaTools->call("ReadSetting", "ovp", "configuration", "localdatapath", "D:\\").toString(), "/srv/data/");
    // An empty text is a proper fallback and is returned as such.
    EXPECT_EQ(reg->call("ReadSetting", "Ovp", "Systems", "1", "").toString(), "");

    try {
        // A fallback does not cover a bad path: an unknown root raises InvalidCall. FAIL makes the
        // test fail if the call returns normally.
        reg->call("GetKeyValue", "HKXX\\Software", "x", 0);
        FAIL() << "an unknown root key is refused";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::InvalidCall);
    }
}
