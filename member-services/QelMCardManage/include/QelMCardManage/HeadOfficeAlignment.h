#pragma once
// At a branch sharing cards head office's copy is the card: the shop holds
// head office's whole row of each card (the member's data, the type, the
// face number, the dates, the figures, the status, the password). A save
// brings the figures it counts from in line (the balance, FAccNum, FDecNum,
// FCardStatus, the end of the validity FVipEndDate and the password);
// `sync`, the start and a window's take-in bring every column in line.
//
// Three roads, one rule: a copy takes head office's card only while no
// change of the card waits for head office (head office's copy then holds
// every change the shop made) and, where head office was read apart from the
// shop's write, only while the copy is still as it was when the shop was read
// before head office (the same figures and journal rows).
//
//   auto align = QelMCardManage::HeadOfficeAlignment::of({"C001"});   // read apart from the save
//   host::runSql(*connection, align.statements, align.parameters);     // first, inside the save's transaction
//
//   auto held = QelMCardManage::HeadOfficeAlignment::read(*headOffice, {"C001"});   // inside head office's write
//   auto put = QelMCardManage::HeadOfficeAlignment::to(held);                       // inside the shop's write
//
//   auto inLine = QelMCardManage::HeadOfficeAlignment::bringInLine({});   // every card, a transaction each
//
// A number the shop held with its own data before it held head office's
// cards (at the first alignment: with other money, or, at a shop that never
// shared its cards, under another type, face number, name or mobile; or a
// number head office did not hold then and made since) is another card. A
// branch that shared its cards under an earlier version, which kept only
// their money in line, holds the same card wherever the money is the same:
// it takes head office's member data. Another card's row is set aside
// (T_Pos_VipRecordAside, every column of it), the copy takes head office's,
// and the caller is told (SetAside), never a balance overwritten unsaid.
// A card head office deleted (after the first alignment, not one of the
// shop's own) leaves the shop's cards the same way, its row kept aside,
// once none of its changes waits.
// Nothing is read or written away from a branch sharing cards.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sqldb/Value.h"

namespace ado {
class Connection;
}

namespace QelMCardManage {

class HeadOfficeSession;

class HeadOfficeAlignment {
public:
    // A card's figures and status as a database holds them (Null read as
    // empty or 0).
    struct Figures {
        sqldb::Value balance;  // the scrambled FResidualAmt
        sqldb::Value accumulated;
        sqldb::Value used;
        sqldb::Value status;
        sqldb::Value endDate;  // "yyyy-mm-dd hh:mi:ss", "" for none
        sqldb::Value password;
        bool operator==(const Figures& other) const;
    };
    using CardFigures = std::map<std::string, Figures>;

    // A card the shop held with its own data, set aside: its number and the
    // shop's data, and head office's name, type, balance and points it holds
    // now.
    struct SetAside {
        std::string card;
        std::string name, type, faceNumber;
        std::string balance;  // "1462.10"
        std::string points;   // what was left: FAccNum - FDecNum, "12.00"
        std::string heldName, heldType;
        std::string heldBalance, heldPoints;
    };

    // What bringInLine did: the copies it changed, the cards it left as the
    // shop holds them because a change of them waits for head office, the
    // cards whose own data it set aside, and why head office could not be
    // read ("" when it was).
    struct InLine {
        int32_t aligned = 0;
        int32_t waiting = 0;
        std::vector<SetAside> setAside;
        // Cards head office deleted since (none at the first alignment,
        // nor the shop's own): their rows kept aside and out of the shop's
        // cards; named where issued or holding anything (`gone`, heldName
        // and heldType empty), else only counted (`removed`).
        std::vector<SetAside> gone;
        int32_t removed = 0;
        // The shop's cards compared whole: every card, or at `sync` only
        // those head office changed (or whose changes wait) since the last.
        int32_t compared = 0;
        std::string failure;
    };

    // The statements for the cards (one line, "?" parameters), guarded by
    // what the shop held when it was read; empty when there is nothing to
    // align. Raises when the account set cannot be read; head office that
    // cannot be read, even for one of the cards, aligns nothing.
    static HeadOfficeAlignment of(const std::vector<std::string>& cards);

    // Head office's figures of the cards on its connection (inside head
    // office's own write transaction, what that transaction sees), a few
    // hundred to a read; every card head office has when `cards` is empty. A card head
    // office does not have is left out. Raises head office's error.
    static CardFigures read(ado::Connection& headOffice, const std::vector<std::string>& cards);
    // The statements that write `figures` into the shop's copies, unguarded:
    // for a save whose transaction holds the shop's write lock and in which
    // no change of the cards waits for head office.
    static HeadOfficeAlignment to(const CardFigures& figures);

    // Brings the shop's copy of each card (every card when `cards` is empty)
    // that differs from head office's in any column in line, each card in a
    // transaction of its own, under the guard of `of`: both sides' rows are
    // read once, and only the cards that differ are read as `of` reads them.
    // Every card, with setsAside, compares only the cards head office's
    // record says changed since the last alignment of every card (and those
    // whose changes wait), where the shop holds a mark of that record it
    // can trust; else every card, and the mark is kept, taken before head
    // office's cards are read, once no card's change waits and every copy
    // took its write (schema/CardChanges.h).
    // The first alignment of every card (VIP CardsAlignedSince not set yet)
    // records the numbers only the shop holds (T_Pos_OwnCard) and sets it,
    // once no card's change waits; after it, with every card, a card head
    // office no longer holds leaves the shop's cards (InLine::gone).
    // Raises when the account set cannot be read or written; head office
    // that cannot be read aligns nothing and says why. setsAside false (a
    // window's take-in, which tells nothing): a card whose own data would be
    // set aside stays as the shop holds it, for `sync` to set aside and name.
    static InLine bringInLine(const std::vector<std::string>& cards, bool setsAside = true);
    // Every card, as `sync` and the start align them, on the connection of
    // the sync's steps (HeadOfficeSession.h).
    static InLine bringInLine(HeadOfficeSession& session);

    // One line in the user's language: what became of a card set aside.
    static std::string describe(const SetAside& card);
    // One line in the user's language: a card head office deleted, which
    // the shop held issued or holding money or points.
    static std::string describeGone(const SetAside& card);

    bool empty() const { return statements.empty(); }

    std::string statements;
    std::vector<sqldb::Value> parameters;

private:
    static InLine bringInLine(HeadOfficeSession& session, const std::vector<std::string>& cards, bool setsAside);
};

}  // namespace QelMCardManage
