#pragma once
// A small shop for the member-card windows: two card types, cards of every
// status (one disabled, one holding a quote in its number), balances and
// points, birthdays, and one card used by a sale.
#include <string>

#include "MemberCardCodec/AmountScrambler.h"

inline std::string memberCardRows() {
    auto amt = [](const char* a) { return "'" + MemberCardCodec::EncryptAmount(a) + "'"; };
    return R"(
insert into T_Pos_VipType (FTypeId, type_name, FLimiteCount, FSaleWay, FAccFlag, FSavingFlag) values
 ('01', '普通卡', 0, '0', '1', '0'), ('02', '储值卡', 5, '0', '1', '1');
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FCardStatus, FDeleted, FResidualAmt,
  FAccNum, FDecNum, mobile, birthday, FVipStartDate, FVipEndDate, password) values
 ('A001', 'F001', '01', '张三', '0', 0, )" +
           amt("12.5") + R"(, 30, 10, '13900000001', '1980-03-15', '2024-01-01', '2026-01-01', '123456'),
 ('A002', 'F002', '02', '李四', '0', 0, )" +
           amt("300") + R"(, 0, 0, '13900000002', '1990-12-31', '2024-01-01', '2026-01-01', ''),
 ('A003', 'F003', '02', '王五', '9', 0, )" +
           amt("0") + R"(, 0, 0, null, null, '2024-01-01', '2026-01-01', ''),
 ('L001', 'F004', '01', '赵六', '2', 0, )" +
           amt("45") + R"(, 0, 0, null, '1975-01-01', '2024-01-01', '2026-01-01', ''),
 ('V001', 'F005', '01', '孙七', '3', 0, )" +
           amt("0") + R"(, 0, 0, null, null, '2024-01-01', '2026-01-01', ''),
 ('B001', 'F006', '01', '周八', '4', 0, )" +
           amt("8") + R"(, 0, 0, null, null, '2024-01-01', '2026-01-01', ''),
 ('D001', 'F007', '01', '吴九', '1', 1, )" +
           amt("1") + R"(, 0, 0, null, null, '2024-01-01', '2026-01-01', ''),
 ('O''1', 'F008', '01', '郑十', '0', 0, )" +
           amt("0") + R"(, 0, 0, null, null, '2024-01-01', '2026-01-01', '');
insert into T_Pos_CardPaylist (FCardId, fcardtype, AMOUNT, vip_acc) values ('A002', '1', 100, 10);
)";
}
