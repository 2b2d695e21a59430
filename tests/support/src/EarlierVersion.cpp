#include "testsupport/EarlierVersion.h"

#include "testsupport/ServerDatabase.h"
#include "testsupport/TestDatabase.h"

namespace testsupport {

std::string_view earlierVersionSchema() {
    return "drop table T_Pos_OwnCard\n"
           "drop table T_Pos_VipRecordAside\n"
           "drop table T_Pos_BranchTakeOver\n"
           "alter table T_Pos_OutOfUseLanding drop column FMovedTo, FMoveOperationID\n"
           "drop index IX_T_Pos_VipRecord_Flowno on T_Pos_VipRecord\n"
           "delete from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardsAlignedSince'\n";
}

void makeAsTheEarlierVersion(TestDatabase& database) { database.run(earlierVersionSchema()); }

void makeAsTheEarlierVersion(ServerDatabase& database) { database.run(earlierVersionSchema()); }

}  // namespace testsupport
