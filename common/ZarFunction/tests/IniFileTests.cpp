/*
 * Checks that settings saved through one IniFile object are found by another, keyed by file name,
 * section and key. Each test that expects a save to work first sets up a logged-in account set;
 * one test removes the login to see what failing calls answer. Reads fall back to the caller's
 * default, whole-section reads to a null pointer, and saves to false, with the cause left in the
 * automation Err object. The last test has several writers fill one section at the same time.
 */
#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "ZarFunction/IniFile.h"
#include "automation/SafeArray.h"
#include "lumo/Dictionary.h"

using automation::Variant;
using ZarFunction::IniFile;

TEST(IniFile, SectionsKeepTheirValuesAcrossObjects) {
    LoggedInAccountSet set;
    IniFile ini;
    EXPECT_EQ(ini.iniFileName(), "DUZSystem.INI");
    EXPECT_EQ(ini.getSet("A", "K").toString(), "");
    EXPECT_EQ(ini.getSet("A", "K", Variant(9)).toLong(), 9);
    EXPECT_EQ(ini.getAllSet("A"), nullptr);

    EXPECT_TRUE(ini.saveSet("A", "K", Variant(5))) << "True when saved";
    IniFile other;
    // The value keeps its type as well as its text: a number saved as 5 comes back as the same
    // Variant through a second object, so nothing depends on the object that saved it.
    EXPECT_TRUE(other.getSet("A", "K").sameAs(Variant(5)));
    // getAllSet trims the section name, so "  A " finds "A". It returns the very collection that
    // keys() hands out, which a later getAllSet on the same object refills or empties.
    auto keys = std::dynamic_pointer_cast<ZarFunction::Collection>(other.getAllSet("  A "));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys, other.keys());
    EXPECT_EQ(keys->count(), 1);
    EXPECT_EQ(keys->item(Variant("K")).toLong(), 5);
    // GetSet and SaveSet do not trim: a padded name is another section.
    EXPECT_EQ(other.getSet(" A", "K", Variant("none")).toString(), "none");
    // A missing section empties Keys, even after an earlier fill.
    EXPECT_EQ(other.getAllSet("B"), nullptr);
    EXPECT_EQ(other.keys()->count(), 0);

    // The dictionary form trims the section name too.
    auto dict = std::dynamic_pointer_cast<lumo::Dictionary>(other.getAllSetToDict(" A"));
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->item("K").toLong(), 5);

    // Another file name is another store.
    other.setIniFileName("Other.INI");
    EXPECT_EQ(other.getSet("A", "K", Variant("none")).toString(), "none");
}

TEST(IniFile, SaveSetExStoresPairsAndRefusesAnythingElse) {
    LoggedInAccountSet set;
    IniFile ini;
    // Both dimensions run from 1 to 2: each row is one pair, with the key in column 1 and the
    // value in column 2. The numeric key 7 is stored as the text "7".
    auto pairs = automation::SafeArray::create(automation::VarType::Variant, {{1, 2}, {1, 2}});
    pairs->at(1, 1) = Variant("Width");
    pairs->at(1, 2) = Variant(800);
    pairs->at(2, 1) = Variant(7);
    pairs->at(2, 2) = Variant("seven");
    EXPECT_TRUE(ini.saveSetEx("frm", Variant(pairs)));
    EXPECT_EQ(ini.getSet("frm", "Width").toLong(), 800);
    EXPECT_EQ(ini.getSet("frm", "7").toString(), "seven");

    // A one-dimensional array holds no key and value columns and is refused just like plain text.
    EXPECT_FALSE(ini.saveSetEx("frm", Variant(automation::SafeArray::of({Variant(1), Variant(2)}))));
    EXPECT_FALSE(ini.saveSetEx("frm", Variant("text")));
    EXPECT_EQ(automation::Err().number(), automation::err::TypeMismatch) << "the cause stays for the caller";
    EXPECT_TRUE(ini.saveSet("frm", "Height", Variant(600)));
    EXPECT_EQ(automation::Err().number(), 0) << "a call that works leaves no failure behind";
}

TEST(IniFile, FailuresAnswerTheirMarkers) {
    host::ShareProps::clearCurrent();  // nobody logged in: the profile cannot load
    IniFile ini;
    EXPECT_FALSE(ini.saveSet("A", "K", Variant(1)));
    EXPECT_NE(automation::Err().number(), 0) << "why it was not saved stays for the caller to tell";
    EXPECT_EQ(ini.getSet("A", "K", Variant("d")).toString(), "d");
    EXPECT_EQ(ini.getAllSet("A"), nullptr);
    EXPECT_EQ(ini.getAllSetToDict("A"), nullptr);
    EXPECT_NE(automation::Err().number(), 0);
}

TEST(IniFile, ProcessesWritingDifferentKeysOfOneSectionLoseNone) {
    LoggedInAccountSet set;
    IniFile ini;
    ASSERT_TRUE(ini.saveSet("shared", "seed", Variant(1)));
    // Each writer logs in and makes its own IniFile. It returns 0 when all its writes succeed,
    // otherwise 10 plus the index of the failed write, so 12 means the third one.
    auto writer = [&set](int process) {
        return [&set, process]() -> int {
            set.logIn();
            IniFile own;
            for (int i = 0; i < 8; ++i)
                if (!own.saveSet("shared", "p" + std::to_string(process) + "k" + std::to_string(i), Variant(i)))
                    return 10 + i;
            return 0;
        };
    };
    ASSERT_TRUE(inChildProcesses({writer(1), writer(2), writer(3)}));
    IniFile reader;
    auto keys = std::dynamic_pointer_cast<ZarFunction::Collection>(reader.getAllSet("shared"));
    ASSERT_TRUE(keys);
    // One seed key plus three writers with eight distinct keys each makes 25; a smaller count
    // means one writer overwrote another's keys.
    EXPECT_EQ(keys->count(), 1 + 3 * 8);
}
