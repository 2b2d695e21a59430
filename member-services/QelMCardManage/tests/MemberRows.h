#pragma once
// The member rows the tier tests run on: two card types and four cards (one
// whose validity has ended, one without a password, one whose number holds
// a quote), a warehouse, an item with its unit and price, a gift offer, a
// settlement method and an auxiliary item.
#include <string>

#include "MemberCardCodec/AmountScrambler.h"

inline std::string memberRows() {
    const std::string fifty = MemberCardCodec::EncryptAmount("50");
    const std::string twenty = MemberCardCodec::EncryptAmount("20.5");
    return R"(
insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('01', '普通卡', '0', '1', '1');
insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('02', '金卡', '1', '1', '1');
insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, password, FResidualAmt, FAccNum, mobile)
  values ('C001', '01', '张三', '2099-12-31', '0', '123', ')" +
           fifty + R"(', 100, '13800000001');
insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, password, FResidualAmt, FAccNum)
  values ('C002', '02', '李四', '2001-01-01', '0', null, ')" +
           twenty + R"(', 0);
insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, password, FResidualAmt)
  values ('C003', '02', '王五', '2099-12-31', '2', '', '0');
insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt)
  values ('O''NEIL', '01', 'Pat', '2099-12-31', '0', '0');
insert into t_Stock (FItemID, FNumber, FName) values (11, '01', '旗舰店');
insert into t_MeasureUnit (FMeasureUnitID, FUnitGroupID, FNumber, FName) values (901, 1, 'PCS', '个');
insert into t_ICItem (FItemID, FNumber, FName, FUnitID) values (9001, '1.01', '保温杯', 901);
insert into t_ItemPrice (FItemID, FUnitID, FBarCode) values (9001, 901, '6900000000017');
insert into T_Pos_VipGift (FItemID, FCardType, FBranchID, FBranchNo, FItemNum, FVipNum) values (9001, '01', 11, '01', 2, 500);
insert into t_Settle (FItemID, FNumber, FName) values (1, '01', '现金');
insert into t_AuxItem (FItemID, FNumber, FName) values (1, '01', '红色');
)";
}

// The member rows and C009, a card of C001's type not issued yet.
inline std::string rowsWithANewCard() {
    return memberRows() +
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt) "
           "values ('C009', '01', '', '2099-12-31', '9', '0');\n";
}
