// The rights the host's entries and the roads behind them ask, written down
// here on their own from what each window's and command's rights object is,
// and compared with the table the host checks (HostEntries.cpp): the walks
// that play the roads take their expected rights from that table, so a wrong
// right there would pass them. A row added to the host's table without a row
// here fails too.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "HostEntries.h"

// Named, so that its short names meet no other test file's in the unity build.
namespace entryrightstable {

using retailhost::EntryId;
using retailhost::EntryRight;
using Kind = EntryRight::Kind;

constexpr int32_t Retail = 3819, Host = 3820;
constexpr int32_t Read = 1, Add = 2, Modify = 4, Run = 32;

struct Right {
    Kind kind;
    int32_t group = 0, object = 0, access = 0;
    auto key() const { return std::tuple(kind, group, object, access); }
    bool operator==(const Right& other) const { return key() == other.key(); }
};

Right object(int32_t group, int32_t object, int32_t access) { return {Kind::Object, group, object, access}; }
const Right ReportRead{Kind::Report, 0, 0, Read};
Right plain(Kind kind) { return {kind}; }

std::ostream& operator<<(std::ostream& out, const Right& r) {
    return out << "kind " << static_cast<int>(r.kind) << ", " << r.group << "/" << r.object << ", access " << r.access;
}

Right asChecked(const EntryRight& r) {
    if (r.kind == Kind::Object || r.kind == Kind::Report) return {r.kind, r.group, r.objectId, r.access};
    return {r.kind};
}

// What opens each entry: a console function's own object is the console's to
// ask; item prices ask the price function's (20080210), the out-of-use list
// the stored-value function's (20100108), whose cards and amounts it lists;
// the retail base data their middle tier's object 0, opened by run; the
// host's own screens its group 3820 (run, but the lookup and the requests,
// which only read).
const std::map<EntryId, Right>& expectedEntries() {
    static const std::map<EntryId, Right> rights = {
        {EntryId::Function, plain(Kind::Console)},
        {EntryId::ItemPrices, object(Retail, 150, Run)},
        {EntryId::Report, ReportRead},
        {EntryId::BaseData, object(Retail, 0, Run)},
        {EntryId::Approval, object(Host, 10, Run)},
        {EntryId::Hooking, object(Host, 20, Run)},
        {EntryId::AccountControl, object(Host, 30, Run)},
        {EntryId::Tools, object(Host, 40, Run)},
        {EntryId::Lookup, object(Host, 50, Read)},
        {EntryId::Requests, object(Host, 60, Read)},
        {EntryId::MenuHelp, plain(Kind::Nothing)},
        {EntryId::MenuList, plain(Kind::Nothing)},
        {EntryId::MenuQuit, plain(Kind::Nothing)},
        {EntryId::Menu, plain(Kind::Nothing)},
        {EntryId::Password, plain(Kind::OwnPassword)},
        {EntryId::Init, plain(Kind::NoLogin)},
        {EntryId::Sync, plain(Kind::NoLogin)},
        {EntryId::TakeOver, object(Host, 70, Run)},
        {EntryId::OutOfUse, object(Retail, 120, Run)},
        {EntryId::Functions, plain(Kind::Nothing)},
        {EntryId::AccountControlService, plain(Kind::NoLogin)},
        {EntryId::Help, plain(Kind::Nothing)},
    };
    return rights;
}

// What opens each window from another, by "form|openedAs": an editor the
// right of its list's object to add or to modify; a picker the right to read
// what it lists; a dialog the right of the window whose operation it is (the
// card desk 20100103: 3819/90, run; the upgrade 20110726: 3819/80, run); a
// report's filter and drill-down the report's own read right.
const std::map<std::string, Right>& expectedRoads() {
    static const std::map<std::string, Right> rights = [] {
        std::map<std::string, Right> r = {
            // The member-card list (3819/70) and its picker.
            {"frmMCEdit|new", object(Retail, 70, Add)},
            {"frmMCEdit|modify", object(Retail, 70, Modify)},
            {"frmMCEdit|issue", object(Retail, 70, Modify)},
            {"frmDelete|", object(Retail, 70, Modify)},
            {"frmMemberCard|pick", object(Retail, 70, Read)},
            // The card types (3819/50) and the upgrade's target.
            {"frmMCType|pick", object(Retail, 50, Read)},
            {"frmMCTypeEdit|new", object(Retail, 50, Add)},
            {"frmMCTypeEdit|modify", object(Retail, 50, Modify)},
            {"frmCardUpType|", object(Retail, 80, Run)},
            // The card desk's dialogs.
            {"dlgPWD|", object(Retail, 90, Run)},
            {"dlgChangeCard|", object(Retail, 90, Run)},
            // The retail base data: terminals 20, cashiers 130, payment types 140.
            {"frmPosEdit|modify", object(Retail, 20, Modify)},
            {"frmCashierEdit|new", object(Retail, 130, Add)},
            {"frmCashierEdit|modify", object(Retail, 130, Modify)},
            {"frmCashier|pick", object(Retail, 130, Read)},
            {"frmPayMentTypeEdit|modify", object(Retail, 140, Modify)},
            // The reports.
            {"frmFilter#|", ReportRead},
            {"frmReportView|#", ReportRead},
            // Dialogs that read and write nothing of their own.
            {"frmProgBar|", plain(Kind::Nothing)},
            {"frmbar|", plain(Kind::Nothing)},
            {"frmList|", plain(Kind::Nothing)},
            {"Dialog|", plain(Kind::Nothing)},
            {"frmInput|", plain(Kind::Nothing)},
            {"frmInputNumber|", plain(Kind::Nothing)},
        };
        // The base-data types the console has no function for: object 0.
        for (const char* form : {"frmCounterEdit", "frmShopEmployeerEdit", "frmShopComposeEdit", "frmNonExchInComeEdit",
                                 "frmShoppeFeeEdit"}) {
            r[std::string(form) + "|new"] = object(Retail, 0, Add);
            r[std::string(form) + "|modify"] = object(Retail, 0, Modify);
        }
        return r;
    }();
    return rights;
}

TEST(EntryRightsTable, EachEntryAsksTheRightOfWhatItOpens) {
    std::map<EntryId, Right> found;
    for (const retailhost::HostEntry& entry : retailhost::hostEntries()) {
        EXPECT_TRUE(found.emplace(entry.id, asChecked(entry.right)).second) << entry.name << ": twice";
        auto expected = expectedEntries().find(entry.id);
        if (expected == expectedEntries().end()) {
            ADD_FAILURE() << entry.name << ": an entry whose right nobody wrote down";
            continue;
        }
        EXPECT_EQ(asChecked(entry.right), expected->second) << entry.name;
    }
    EXPECT_EQ(found.size(), expectedEntries().size()) << "an entry the host lost";
}

TEST(EntryRightsTable, EachWindowFromAWindowAsksTheRightOfWhatItOpens) {
    std::map<std::string, Right> found;
    for (const retailhost::InnerRoad& road : retailhost::innerRoads()) {
        const std::string key = std::string(road.form) + "|" + road.openedAs;
        // The base-data editors share a row's right per way: the same key twice must agree.
        auto [at, added] = found.emplace(key, asChecked(road.right));
        if (!added) EXPECT_EQ(at->second, asChecked(road.right)) << key << ": two rows, two rights";
        auto expected = expectedRoads().find(key);
        if (expected == expectedRoads().end()) {
            ADD_FAILURE() << key << ": a road whose right nobody wrote down";
            continue;
        }
        EXPECT_EQ(asChecked(road.right), expected->second) << key;
    }
    for (const auto& [key, right] : expectedRoads()) EXPECT_TRUE(found.count(key)) << key << ": a road the host lost";
}

}  // namespace entryrightstable
