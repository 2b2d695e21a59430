/*
 * Two insert scripts held as text, which tests hand to MemberUiShop alone or joined. The card-type
 * script names goods categories by FItemID (item_cls 1 is category 01, 4 is 02), so the tests that
 * need both put CategoryRows first.
 */
#pragma once
// Rows of a small shop for the card-type windows: a three-level goods
// category tree (01 > 0101 > 010101, and 02), one item, and card types of
// each discount way with their rules and settings.
inline const char* const CategoryRows = R"(
insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail, FDeleted) values
 (1, 4, '01', '食品', 0, 1, 0, 0),
 (2, 4, '0101', '饼干', 1, 2, 0, 0),
 (3, 4, '010101', '夹心饼干', 2, 3, 0, 0),
 (4, 4, '02', '饮料', 0, 1, 0, 0),
 (5, 4, '0201', '果汁', 4, 2, 0, 0),
 (100, 4, '010101001', '苏打饼干', 3, 4, 1, 0);
)";

// The item_cls values 0 and -1 in T_Pos_VipSet match no category row: the editor's save writes 0
// for the common amount and -1 for a rule on the whole bill amount and points. Card C001 holds
// type 02, which is what makes that type's code unchangeable in the editor tests.
inline const char* const CardTypeRowsSql = R"(
insert into T_Pos_VipType (FTypeId, type_name, FLimiteCount, FSaleWay, FPriceType, FAccFlag, FSavingFlag, FVipAccType) values
 ('01', '普通卡', 0, '0', '1', '1', '0', '0'),
 ('02', '积分卡', 5, '1', '0', '1', '1', '1'),
 ('03', '消费卡', 0, '2', '7', '0', '1', '0'),
 ('09', '奇怪卡', 0, '5', '0', '1', '1', '0');
insert into T_Pos_VipTypeDisc (FTypeId, item_cls, discount) values ('01', 1, 95), ('01', 4, 90);
insert into T_Pos_VipDiscount (FTypeId, FAccNumMin, FAccNum, FAccDisc, memo) values
 ('02', null, 1000, 95, '满1000'), ('03', 0, 5000, 98, null), ('03', 5001, 999999, 95, null);
insert into T_Pos_VipSet (FTypeId, item_cls, FVipAmt, FVipNum) values
 ('01', 1, 10, 1), ('01', 0, 20, 1), ('02', -1, 50, 2), ('09', 4, 5, 1);
insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate, saving_amt, memo) values ('02', 1000, 1.5, 10, '千分');
insert into T_Pos_VipParam (FCardType, FKey, FValue) values
 ('01', 'PointWay', '0'), ('01', 'AccumPointPerBill', '1'), ('01', 'WeeklyIncPoint', '1'), ('01', 'WeeklyDay', '2'),
 ('02', 'PointWay', '1'), ('02', 'PointTranValWay', '1'), ('02', 'BirthdayIncPoint', '1');
insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus) values ('C001', '02', '张三', '0');
)";
