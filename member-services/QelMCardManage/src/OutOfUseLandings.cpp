#include "QelMCardManage/OutOfUseLandings.h"

#include <cstdio>
#include <set>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/WriteTransaction.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

constexpr const char* kLandingColumns =
    "l.FOperationID, l.FCardId, isnull(l.FCardStatus, ''), l.FAmount, l.FPoints, "
    "isnull(convert(varchar(19), l.FOperDate, 120), ''), isnull(l.FBranchNo, ''), l.FOperDate, l.FLandDate";

std::string hundredthsText(const sqldb::ValueRef& value) {
    if (value.isNull()) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value.toReal());
    return text;
}

std::vector<OutOfUseLandings::Landing> landingsOf(sqldb::BatchResult& read) {
    std::vector<OutOfUseLandings::Landing> landings;
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r)
        landings.push_back({rows->at(r, 0).toText(), vb::RTrim(rows->at(r, 1).toText()), rows->at(r, 2).toText(),
                            hundredthsText(rows->at(r, 3)), hundredthsText(rows->at(r, 4)), rows->at(r, 5).toText(),
                            vb::RTrim(rows->at(r, 6).toText())});
    return landings;
}

}  // namespace

OutOfUseLandings::Result OutOfUseLandings::bringIn() {
    Result result;
    try {
        auto headOffice = OpenSharedHeadOffice(result.failure);
        if (!headOffice) return result;
        std::vector<sqldb::Value> parameters;
        const std::string branchs = BranchInstallation::branchOperations("o", parameters);
        auto held = host::runSql(*headOffice,
                                 std::string("select ") + kLandingColumns +
                                     " from T_Pos_OutOfUseLanding l, T_Pos_VipOperation o where o.FOperationID = "
                                     "l.FOperationID and " + branchs + " order by l.FLandDate, l.FOperationID, l.FCardId",
                                 parameters);
        headOffice->close();
        const auto* rows = held.lastResultSet();
        if (!rows || rows->rowCount() == 0) return result;
        auto shop = host::AccountSet::open(GetPropsString());
        host::WriteTransaction unit(shop);
        const auto landings = landingsOf(held);
        for (size_t r = 0; r < rows->rowCount(); ++r) {
            const auto written = host::runSql(
                *shop,
                "insert into T_Pos_OutOfUseLanding (FOperationID, FCardId, FCardStatus, FAmount, FPoints, FOperDate, "
                "FBranchNo, FLandDate) select ?, ?, ?, ?, ?, ?, ?, ? where not exists (select 1 from "
                "T_Pos_OutOfUseLanding where FOperationID = ? and FCardId = ?)",
                {rows->at(r, 0), rows->at(r, 1), rows->at(r, 2), rows->at(r, 3), rows->at(r, 4), rows->at(r, 7),
                 rows->at(r, 6), rows->at(r, 8), rows->at(r, 0), rows->at(r, 1)});
            if (written.recordsAffected() > 0) result.landings.push_back(landings[r]);
        }
        unit.commit();
    } catch (...) {
        result.failure = host::toldFailure(automation::TrapError());
        result.landings.clear();
    }
    return result;
}

std::vector<OutOfUseLandings::Landing> OutOfUseLandings::list(ado::Connection& accountSet) {
    auto read = host::runSql(accountSet, std::string("select ") + kLandingColumns +
                                             " from T_Pos_OutOfUseLanding l order by l.FOperDate desc, "
                                             "l.FOperationID, l.FCardId");
    return landingsOf(read);
}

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
