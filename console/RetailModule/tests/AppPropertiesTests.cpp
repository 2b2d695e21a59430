/*
 * Checks the property bag getters and the paths derived from them. Tests that need a bag publish
 * one through a scoped object, so its removal also happens when an assertion leaves the test
 * early. The folder tests go through the settings store and the process environment, both of which
 * are shared state.
 */
#include <gtest/gtest.h>

#include "RetailModule/AppProperties.h"
#include "RetailModule/RetailPaths.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "system/DesktopWindow.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"

namespace {

// Publishes a bag for this process for the life of the object.
struct PublishedBag {
    // The fixture holds the same dictionary it publishes, so items set on it after construction
    // are seen by the getters.
    std::shared_ptr<lumo::Dictionary> bag = lumo::Dictionary::create();
    PublishedBag() { sys::DesktopWindow::setProperty(sys::propertyBagName(), bag); }
    ~PublishedBag() { sys::DesktopWindow::removeProperty(sys::propertyBagName()); }
};

}  // namespace

TEST(AppProperties, DefaultsWhenTheBagLacksTheKeys) {
    PublishedBag b;
    EXPECT_EQ(RetailModule::getAppType(), 2);
    EXPECT_FALSE(RetailModule::isRT());
    EXPECT_FALSE(RetailModule::isBranch());
    EXPECT_TRUE(RetailModule::getAppProperty("Nothing").isEmpty());
}

TEST(AppProperties, ReadsTheBag) {
    PublishedBag b;
    b.bag->setItem("AppType", 4);
    // The key is in lower case on purpose: the getter asks for "ISRT" and must still find it.
    b.bag->setItem("isrt", true);
    b.bag->setItem("ISBranch", true);
    EXPECT_EQ(RetailModule::getAppType(), 4);
    EXPECT_TRUE(RetailModule::isRT());
    EXPECT_TRUE(RetailModule::isBranch());
}

TEST(AppProperties, NoBagIsAnErrorNotACrash) {
    // Makes sure no bag is present, whatever ran before in this process.
    sys::DesktopWindow::removeProperty(sys::propertyBagName());
    try {
        RetailModule::isBranch();
        FAIL() << "no error";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::ObjectNotSet);
    }
}

TEST(RetailPaths, EditionKeyByApplicationType) {
    EXPECT_EQ(RetailModule::editionKeyName(1, false), "Std");
    // The rt flag must have no effect outside type 4.
    EXPECT_EQ(RetailModule::editionKeyName(2, true), "Pro");
    EXPECT_EQ(RetailModule::editionKeyName(4, false), "Ent");
    EXPECT_EQ(RetailModule::editionKeyName(4, true), "EntRT");
    EXPECT_EQ(RetailModule::editionKeyName(7, false), "Ind");
}

TEST(RetailPaths, InstallFolderFromTheEditionKey) {
    // Declared ahead of the writes below, which go through SettingsStore::current().
    sys::TemporarySettings settings;
    PublishedBag b;
    b.bag->setItem("AppType", 1);
    // A missing "Path" gives the root, never a folder relative to the working folder.
    EXPECT_EQ(RetailModule::getRetailPath(3), "\\");
    sys::SettingsStore::current().setValue("HKLM\\SOFTWARE\\Tessary\\Retail\\Std", "Path",
                                           std::string("  D:\\Retail  "));
    // The blanks around the stored value are trimmed before the "\" is added.
    EXPECT_EQ(RetailModule::getRetailPath(3), "D:\\Retail\\");
    EXPECT_EQ(RetailModule::readMachineRegValue("SOFTWARE\\Tessary\\Retail\\Std", "Missing"), "");
    EXPECT_EQ(RetailModule::readMachineRegValue("SOFTWARE\\Nowhere", "Path"), "");
    EXPECT_EQ(RetailModule::getRetailPath(5), "");
}

TEST(RetailPaths, ProgramFoldersFromTheEnvironment) {
    const char* saved = std::getenv("CommonProgramFiles");
    // Copied because the pointer from getenv may no longer hold the old value once the variable is
    // changed.
    std::string keep = saved ? saved : "";
    ::setenv("CommonProgramFiles", "C:\\Common", 1);
    EXPECT_EQ(RetailModule::getRetailPath(1), "C:\\Common\\Tessary\\");
    ::unsetenv("CommonProgramFiles");
    EXPECT_EQ(RetailModule::getRetailPath(1), "C:\\Program Files\\Common Files\\Tessary\\");
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved) ::setenv("CommonProgramFiles", keep.c_str(), 1);
}

TEST(RetailPaths, JoinKeepsOneSeparator) {
    // The folder "\" is stripped to nothing, so the single "\" of the join is all that remains in
    // front of "XWOthers".
    EXPECT_EQ(RetailModule::joinWindowsPath("\\", "\\XWOthers\\scale.exe"), "\\XWOthers\\scale.exe");
    EXPECT_EQ(RetailModule::joinWindowsPath("D:\\Retail\\", "ZarDailyBal.exe"), "D:\\Retail\\ZarDailyBal.exe");
}
