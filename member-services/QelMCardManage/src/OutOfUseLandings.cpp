/*
 * Copies the top-ups and points that landed on cards out of use from head office into the shop's
 * database, tells which of them still cannot be spent, and moves them to a card in use. Rows
 * become Landing values through landingsOf, which depends on the column order of kLandingColumns.
 * Bringing in and standing both follow changes of card with holderNow, so a landing counts by the
 * card that holds its value today. A move runs the text of OutOfUseMoveBatch in one write
 * transaction, and its operation identifier ties together the batch, the check after a failed
 * commit, the totals and the copy into the branch's journals.
 */
#include "QelMCardManage/OutOfUseLandings.h"

#include <cstdio>
#include <memory>
#include <set>
#include <utility>

#include "OutOfUseMoveBatch.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeSession.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PublicFunctions.h"
#include "ado/Connection.h"
#include "ado/ErrorNumbers.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/WriteTransaction.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

// These fill positions 0 to 8, and landingsOf and bringIn read them by number, so a query may only
// append columns, from 9 on. FOperDate comes twice: as text at 5 for the clerk, and unconverted at
// 7 for the copy into the shop.
constexpr const char* kLandingColumns =
    "l.FOperationID, l.FCardId, isnull(l.FCardStatus, ''), l.FAmount, l.FPoints, "
    "isnull(convert(varchar(19), l.FOperDate, 120), ''), isnull(l.FBranchNo, ''), l.FOperDate, l.FLandDate";

// Null becomes empty text, which the describing methods take as "no money here", while a stored
// zero becomes "0.00" and is not empty. 12.5 gives "12.50".
std::string hundredthsText(const sqldb::ValueRef& value) {
    if (value.isNull()) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value.toReal());
    return text;
}

// A query that stops at position 8, such as the one in list(), leaves the last member empty; a
// query with more columns must have the card's present status at 9. No result set gives an empty
// list.
std::vector<OutOfUseLandings::Landing> landingsOf(sqldb::BatchResult& read) {
    std::vector<OutOfUseLandings::Landing> landings;
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r)
        landings.push_back({rows->at(r, 0).toText(), vb::RTrim(rows->at(r, 1).toText()), rows->at(r, 2).toText(),
                            hundredthsText(rows->at(r, 3)), hundredthsText(rows->at(r, 4)), rows->at(r, 5).toText(),
                            vb::RTrim(rows->at(r, 6).toText()),
                            rows->columnCount() > 9 ? vb::RTrim(rows->at(r, 9).toText()) : std::string()});
    return landings;
}

// The card that holds a card's balance and points now: the card itself, or
// the one a change of card moved them to (however many times), its status,
// and the change that moved them there last ("" for none).
struct Holder {
    std::string card, status, change;
};
// Each hop pairs two journal rows with one operation identifier: the one that took value off the
// old card and the one that put it on another. If A and B have status 3 and C has status 0, the
// result is C, "0" and the operation that led from B to C. The limit of 20 hops ends the walk even
// when the changes form a circle.
Holder holderNow(ado::Connection& db, std::string card, std::string status) {
    std::string change;
    for (int hops = 0; hops < 20 && vb::Trim(status) == "3"; ++hops) {
        auto next =
            host::runSql(db,
                         "select k.FCardId, isnull(r.FCardStatus, ''), j.FOperationID from T_Pos_AddMoneyList j, "
                         "T_Pos_AddMoneyList k, T_Pos_VipRecord r where j.FCardId = ? and j.other1 = '换卡减值' "
                         "and j.FOperationID is not null and k.FOperationID = j.FOperationID and k.other1 = "
                         "'换卡加值' and k.FCardId <> j.FCardId and r.FCardId = k.FCardId",
                         {sqldb::Value(card)});
        const auto* rows = next.lastResultSet();
        // With no such pair the walk ends at this card, which is returned with its status 3 and so
        // does not count as spendable.
        if (!rows || rows->rowCount() == 0) break;
        card = vb::RTrim(rows->at(0, 0).toText());
        status = rows->at(0, 1).toText();
        change = rows->at(0, 2).toText();
    }
    return {card, vb::Trim(status), change};
}

}  // namespace

OutOfUseLandings::Result OutOfUseLandings::bringIn() {
    HeadOfficeSession session;
    return bringIn(session);
}

// An exception while reading or writing comes back as text in result.failure, with no landings,
// instead of reaching the caller. Running it again is harmless, because rows the shop already has
// are neither inserted nor named a second time.
OutOfUseLandings::Result OutOfUseLandings::bringIn(HeadOfficeSession& session) {
    Result result;
    try {
        auto headOffice = session.open(result.failure);
        if (!headOffice) return result;
        // The appended columns are 9 for the card's status, 10 for the card the landing was moved
        // to and 11 for the operation that moved it. The left join keeps a landing whose card has
        // no record; its status is then empty.
        auto held = BranchInstallation::branchRows(
            *headOffice, std::string(kLandingColumns) + ", isnull(r.FCardStatus, ''), l.FMovedTo, l.FMoveOperationID",
            "T_Pos_OutOfUseLanding", "l", "left join T_Pos_VipRecord r on r.FCardId = l.FCardId",
            "l.FLandDate, l.FOperationID, l.FCardId");
        const auto* rows = held.lastResultSet();
        if (!rows || rows->rowCount() == 0) return result;
        // Where each landing stands at head office now: moved to a card in
        // use, or carried along by a change of card (the change took the
        // money and points to the new card), or still on the card.
        struct Went {
            sqldb::Value to, by;
            bool spendable = false;
        };
        // Worked out for all rows before the shop's transaction begins, so the queries to head
        // office do not run while that transaction is open.
        std::vector<Went> went(rows->rowCount());
        for (size_t r = 0; r < rows->rowCount(); ++r) {
            // Already moved at head office: the target and operation are taken as recorded, and
            // the landing counts as spendable, so it is not named to the clerk.
            if (!rows->at(r, 10).isNull()) {
                went[r] = {rows->at(r, 10).value(), rows->at(r, 11).value(), true};
                continue;
            }
            const std::string card = vb::RTrim(rows->at(r, 1).toText());
            const auto holder = holderNow(*headOffice, card, rows->at(r, 9).toText());
            // A new card that is itself out of use still fills in the target, so the shop's row is
            // marked as moved, yet the landing is named because nobody can spend it. A null target
            // means the value is still on the original card.
            if (holder.card != card)
                went[r] = {sqldb::Value(holder.card), sqldb::Value(holder.change), holder.status == "0"};
            else went[r].spendable = holder.status == "0";
        }
        auto shop = host::AccountSet::open(GetPropsString());
        host::WriteTransaction unit(shop);
        const auto landings = landingsOf(held);
        for (size_t r = 0; r < rows->rowCount(); ++r) {
            // The test on operation and card makes a repeated run insert nothing, and the count of
            // affected rows then tells a new landing from a known one further down.
            const auto written = host::runSql(
                *shop,
                "insert into T_Pos_OutOfUseLanding (FOperationID, FCardId, FCardStatus, FAmount, FPoints, FOperDate, "
                "FBranchNo, FLandDate) select ?, ?, ?, ?, ?, ?, ?, ? where not exists (select 1 from "
                "T_Pos_OutOfUseLanding where FOperationID = ? and FCardId = ?)",
                {rows->at(r, 0), rows->at(r, 1), rows->at(r, 2), rows->at(r, 3), rows->at(r, 4), rows->at(r, 7),
                 rows->at(r, 6), rows->at(r, 8), rows->at(r, 0), rows->at(r, 1)});
            // The shop's record follows head office's: a landing moved since,
            // or carried to a new card, is one no clerk settles again while
            // head office is away.
            if (!went[r].to.isNull())
                host::runSql(*shop,
                             "update T_Pos_OutOfUseLanding set FMovedTo = ?, FMoveOperationID = ? where FOperationID = "
                             "? and FCardId = ? and FMovedTo is null",
                             {went[r].to, went[r].by, rows->at(r, 0), rows->at(r, 1)});
            // Named once, as it comes in, while the money or points still
            // wait on a card out of use.
            if (written.recordsAffected() > 0 && !went[r].spendable) result.landings.push_back(landings[r]);
        }
        // If the commit throws, the handler below empties the list. The rows were not committed,
        // so a later run inserts them again and names them then.
        unit.commit();
    } catch (...) {
        session.failed();
        result.failure = host::toldFailure(automation::TrapError());
        result.landings.clear();
    }
    return result;
}

// Every landing in the given database, moved or not, newest operation first. The status now is
// left empty because the card's record is not joined.
std::vector<OutOfUseLandings::Landing> OutOfUseLandings::list(ado::Connection& accountSet) {
    auto read = host::runSql(accountSet, std::string("select ") + kLandingColumns +
                                             " from T_Pos_OutOfUseLanding l order by l.FOperDate desc, "
                                             "l.FOperationID, l.FCardId");
    return landingsOf(read);
}

// The landings still waiting, read from head office when cards are shared and it can be reached,
// otherwise from the shop's own copy. A failure and a list can therefore come back together: the
// list is then the shop's view.
OutOfUseLandings::Standing OutOfUseLandings::standing() {
    Standing result;
    auto shop = host::AccountSet::open(GetPropsString());
    std::shared_ptr<ado::Connection> db = shop;
    if (SharesCardsWithHeadOffice()) {
        std::string failure;
        try {
            // db is replaced only when a connection was really opened; with no connection, or an
            // exception, the query below runs on the shop.
            if (auto headOffice = OpenSharedHeadOffice(failure)) db = headOffice;
        } catch (...) {
            failure = host::toldFailure(automation::TrapError());
        }
        result.failure = failure;
    }
    // Only landings without a recorded move are read. A change of card may still have carried
    // their value away, which is why each one also goes through holderNow.
    auto read = host::runSql(*db, std::string("select ") + kLandingColumns +
                                      ", isnull(r.FCardStatus, '') from T_Pos_OutOfUseLanding l left join "
                                      "T_Pos_VipRecord r on r.FCardId = l.FCardId where l.FMovedTo is null order by "
                                      "l.FOperDate desc, l.FOperationID, l.FCardId");
    for (auto& landing : landingsOf(read)) {
        // In use again, or its money and points moved by a change of card
        // to a card in use: spendable, nothing to do.
        const auto holder = holderNow(*db, landing.card, landing.statusNow);
        if (holder.status == "0") continue;
        // The landing keeps the number of the card it landed on, but shows the status of the card
        // that holds the value now. If A was changed for B and B has status 1, the clerk reads A
        // with status 1.
        if (holder.card != landing.card) landing.statusNow = holder.status;
        result.landings.push_back(std::move(landing));
    }
    // Only a head office connection opened here is closed; the shop's own connection is left as it
    // is.
    if (db != shop) db->close();
    return result;
}

// Words the landing with the card's status now and adds the command that moves it. A landing with
// any amount text is told as money and only one without is told as points, so a row holding both
// would mention the money alone.
std::string OutOfUseLandings::describeStanding(const Landing& landing) {
    const std::string now = GetCardStatusName(static_cast<int32_t>(vb::Val(landing.statusNow)));
    const std::string road = host::translate(
        "可用 retail-host out-of-use --move {} --to 会员在用的卡号，在总部把它转到在用的卡上。", {landing.card});
    if (!landing.amount.empty())
        return host::translate(
                   "分店 {} 在 {} 给会员卡【{}】充值 {} 元，落在停用的卡上；这张卡现在是“{}”状态，钱还不能用。",
                   {landing.branch, landing.when, landing.card, landing.amount, now}) +
               road;
    return host::translate(
               "分店 {} 在 {} 给会员卡【{}】奖励 {} 积分，落在停用的卡上；这张卡现在是“{}”状态，积分还不能用。",
               {landing.branch, landing.when, landing.card, landing.points, now}) +
           road;
}

// Moves everything still waiting on one card to another, at head office when cards are shared,
// otherwise in the shop. A refusal or a failed write is raised as an error. Once the move is
// committed, a failure to copy it to the branch is only reported in moved.failure, because the
// move stands.
OutOfUseLandings::Moved OutOfUseLandings::move(const std::string& from, const std::string& to) {
    constexpr const char* kSource = "QelMCardManage.OutOfUseLandings.Move";
    const bool sharing = SharesCardsWithHeadOffice();
    std::shared_ptr<ado::Connection> db;
    if (sharing) {
        db = OpenHeadOfficeConnection();
        if (!db) automation::raise(automation::err::InvalidCall, kSource, HeadOfficeUnreachableText());
        CatchUpHeadOffice(*db);
    } else {
        db = host::AccountSet::open(GetPropsString());
    }
    Moved moved;
    // One identifier serves the whole call: it is recorded with the batch, looked up after an
    // unclear commit, used to total what moved and handed to the copy into the branch's journals.
    moved.operationId = OperationId::make();
    OutOfUseMoveBatch batch{
        vb::Trim(from), vb::Trim(to),      std::to_string(GetLoginUserID()), GetBranchID(),
        GetBranchNum(), moved.operationId, vb::Trim(GetLocalHostName()),     vb::Trim(GetLocalIP())};
    bool refused = false;
    try {
        host::WriteTransaction unit(db);
        try {
            OperationId::record(*db, moved.operationId, batch.text());
        } catch (...) {
            // Read before the rollback, which clears the connection's errors.
            refused = RaisedByTheBatch(*db);
            // Thrown on so that the unit goes out of scope without a commit.
            throw;
        }
        // Outside the inner try on purpose: a failing commit leaves refused false and goes on to
        // the question of whether the move landed, while a refusal by the batch never gets that
        // far.
        unit.commit();
    } catch (...) {
        auto error = automation::TrapError();
        // The move's own check refused it: its words are the cause, told as
        // they stand.
        if (refused) automation::raise(ado::err::ValueRefused, kSource, error.description);
        // A commit whose answer was lost may have landed: asked again, once
        // head office's writers of that moment are done.
        bool landed = false;
        try {
            // No answer from head office counts as not landed, so the first error is raised. If
            // the identifier is found, the error is dropped and the call goes on as a success.
            if (sharing) landed = OperationId::onHeadOffice(moved.operationId).value_or(false);
            else landed = OperationId::saved(moved.operationId);
        } catch (...) {
            automation::DropError(automation::Dropped::Cleanup);  // the move's own failure goes on
        }
        if (!landed) {
            if (sharing) error.description = HeadOfficeFailureText(error);
            automation::RaiseAgain(error, kSource);
        }
    }
    // The batch stamps its identifier on each landing it moves, so this sum is exactly what went:
    // landings of 50.00 and 30.00 give "80.00". A move of points alone gives "0.00" for the
    // amount, not empty text.
    auto figures = host::runSql(*db,
                                "select isnull(sum(FAmount), 0), isnull(sum(FPoints), 0) from T_Pos_OutOfUseLanding "
                                "where FMoveOperationID = ?",
                                {sqldb::Value(moved.operationId)});
    if (const auto* rows = figures.lastResultSet(); rows && rows->rowCount()) {
        moved.amount = hundredthsText(rows->at(0, 0));
        moved.points = hundredthsText(rows->at(0, 1));
    }
    // Whose money went where: the clerk sees both members.
    auto names =
        host::runSql(*db, "select rtrim(FCardId), isnull(FVipName, '') from T_Pos_VipRecord where FCardId in (?, ?)",
                     {sqldb::Value(batch.from), sqldb::Value(batch.to)});
    // The two rows come in no fixed order, so each is matched by its number. The comparison relies
    // on batch.from being trimmed and the column being right-trimmed in the query. A card without
    // a row leaves its name empty.
    if (const auto* rows = names.lastResultSet())
        for (size_t r = 0; r < rows->rowCount(); ++r)
            (rows->at(r, 0).toText() == batch.from ? moved.fromName : moved.toName) = vb::Trim(rows->at(r, 1).toText());
    if (sharing) {
        db->close();
        // The branch's journals hold the move as head office does.
        try {
            // A false return and an exception both end up in moved.failure, and the caller still
            // gets the finished move.
            if (!HeadOfficeCopyIn::settle(moved.operationId, {batch.from, batch.to}))
                moved.failure = HeadOfficeUnreachableText();
        } catch (...) {
            moved.failure = host::toldFailure(automation::TrapError());
        }
    }
    return moved;
}

// Uses the status the card had when the landing was recorded, where describeStanding uses the
// status now. Money comes before points here as well.
std::string OutOfUseLandings::describe(const Landing& landing) {
    const std::string status = GetCardStatusName(static_cast<int32_t>(vb::Val(landing.status)));
    if (!landing.amount.empty())
        return host::translate(
            "分店 {} 在 {} 给会员卡【{}】充值 {} 元，总部补记时这张卡已是“{}”状态：钱在这张停用的卡上。",
            {landing.branch, landing.when, landing.card, landing.amount, status});
    return host::translate(
        "分店 {} 在 {} 给会员卡【{}】奖励 {} 积分，总部补记时这张卡已是“{}”状态：积分在这张停用的卡上。",
        {landing.branch, landing.when, landing.card, landing.points, status});
}

}  // namespace QelMCardManage
