// The system's own SQL texts, as its components build them, run on the
// fixture database; each checks the rows returned or the rows changed.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "AccountSetTest.h"
#include "sqldb/DateTime.h"

using fixture::render;

namespace {

// "{250}" in a text stands for the stored (scrambled) form of the balance 250.
struct Case {
    // This may hold several statements in one batch, and line breaks are part of the text.
    // Placeholders in braces are replaced before it is run, except in the cases with changed = -2,
    // which are sent as written.
    const char* statement;
    // Fields are joined by "|" and rows by ";", with NULL spelled out. Whether this pointer is
    // null decides how the case is run: with a text the statement goes through fixture::query and
    // its rows are compared, without one it is executed and its count is compared.
    const char* rows;       // rendered result of the statement (queries), or nullptr
    // The count covers the whole batch: the case that deletes the shift settings removes two rows
    // and inserts one, so it expects 3. For a change, -1 is itself an expected result, as after
    // "Set nocount on". The value -2 marks a statement that must be refused, and then the other
    // result fields are not read. For a query the field is ignored.
    long long changed;      // rows changed (changes), or -1
    // It runs on the same connection as the statement and so sees its changes. Unlike the
    // statement it is not expanded, so a placeholder written here would reach the database with
    // its braces.
    const char* check;      // a query run afterwards, or nullptr
    // This must be set wherever check is, because it is passed to expand, which reads it without
    // testing for null. Placeholders may be used in it.
    const char* checkRows;  // its rendered result
};

// Today is fixed so that statements using getdate() give fixed answers.
const sqldb::DateTime kToday{2024, 5, 15, 10, 30, 0, 0};

// Each case counts on the starting data, not on what the cases above it did: one adds a second
// T_Pos_VipParam row for type 01 and finds 2, yet the later delete for that type expects 1. The
// position of a case is part of its test name, so one put in the middle renames those after it.
// Odd spellings such as "<>0where", "2024And" or "< =" belong to what is tested, and tidying them
// would take that away.
const Case kCases[] = {
    // ---- member cards and card types ----
    {"select FItemID = FTypeId,FNumber = FTypeId,FName = "
     "Rtrim(ltrim(type_name)),FTypeId,type_name,FLimiteCount,FSaleWay"
     ",FSaleWay_name=case FSaleWay when '0' then '固定折扣' when '1' then '按积分折扣' when '2' then '累计消费折扣'  "
     "end"
     ",FPriceType,FPriceType_name=case FPriceType when '0' then '会员价' when '1' then '零售价' when '2' then '批发价' "
     "when '3' then 'VIP客户价' when '4' then '一级客户价' when '5' then '二级客户价'"
     "when '6' then '三级客户价' when '7' then '四级客户价' when '8' then '五级客户价' end"
     ",discount,FAccFlag,FSavingFlag,T.FName as fuserid,FOperDate,FVipAccType"
     ",acc_type_name = case FVipAccType when '0' then '剩余积分' when '1' then '累计积分' end \r\n from T_Pos_VipType "
     "\r\n"
     " left join t_user T on T.FuserId=T_Pos_VipType.FuserId",
     "01|01|金卡|01|金卡|0|0|固定折扣|0|会员价|95|1|1|administrator|2024-01-01 00:00:00.000|0|剩余积分;"
     "02|02|银卡|02|银卡|5|1|按积分折扣|3|VIP客户价|98|1|0|cashier|2024-01-02 00:00:00.000|1|累计积分",
     -1, nullptr, nullptr},
    {"Select * From (select FTypeid,type_name from T_Pos_VipType) VW Where (FTypeId='01 ') Order By type_name",
     "01|金卡", -1, nullptr, nullptr},
    {"Select * From (select FItemID,FNumber,FName,FDeleted,FProperty,FParentID from t_stock) VW Where (fnumber like "
     "'01%') Order By FNumber desc",
     "4|0101|总店仓|0|0|3;3|01|总店|0|1|0", -1, nullptr, nullptr},
    {"select FAccNum-FDecNum as LeavePoint,* from T_Pos_VipRecord where FCardId='A001'",
     "400|A001|F001|NULL|01|张三|NULL|2030-01-01 00:00:00.000|0|0|0|0|0|"
     "500|100|{250}|NULL|NULL|NULL||NULL|NULL|NULL|NULL|13800000001|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|0|0|"
     "NULL|NULL|0|5|0|0|0|0|0|0|0|0|0|NULL|NULL|NULL|0",
     -1, nullptr, nullptr},
    {"Select FResidualAmt,FAccNum-FDecNum as Cur_Num From T_Pos_VipRecord Where FCardId='a001'", "{250}|400", -1,
     nullptr, nullptr},
    {"Select Top 1  '1' As ExistCheck From T_Pos_VipRecord Where FCardId='A002'", "1", -1, nullptr, nullptr},
    {"select 1 from T_Pos_VipRecord where FCardId='A003' and isnull(password,'') = ''", "1", -1, nullptr, nullptr},
    {"select isnull(b.type_name,'') as type_name  from T_Pos_VipRecord a,T_Pos_VipType b  where a.FCardId='A002' "
     "and a.FCardType=b.FTypeId and FVipEndDate>getdate()",
     "", -1, nullptr, nullptr},
    {"select isnull(b.type_name,'') as type_name  from T_Pos_VipRecord a,T_Pos_VipType b  where a.FCardId='A001' "
     "and a.FCardType=b.FTypeId and FVipEndDate>getdate()",
     "金卡", -1, nullptr, nullptr},
    {"select FCustID from t_Pos_VIPRecord where FCardID<>'A001' And FCustID=6", "6", -1, nullptr, nullptr},
    {"Select FSavingFlag From T_Pos_VipType Where FTypeId=(Select FCardType From T_Pos_VipRecord Where "
     "FCardId='13800000002' or mobile='13800000002')",
     "0", -1, nullptr, nullptr},
    {"select FAccNum as Amt,saving_amt as Amount,FZhRate as Rate from T_Pos_VipPointToAmt where FAccNum<= 250 and  "
     "FTypeId='01' order by FAccNum desc ",
     "200|0|15;100|10|0", -1, nullptr, nullptr},
    {"Select * From (select r.FCardId, r.FCardStatus, r.FVipEndDate, r.FResidualAmt, t.FSavingFlag from "
     "T_Pos_VipRecord r "
     "inner join T_Pos_VipType t on r.FCardType = t.FTypeId) VW Where ( FSavingFlag='1' and FCardStatus='0'  and  "
     "datediff(day,getdate(),FVipEndDate)>0  and  convert(float,dbo.f_decrypt(FResidualAmt)) >= 100) Order By FCardId",
     "A001|0|2030-01-01 00:00:00.000|{250}|1", -1, nullptr, nullptr},
    {"SELECT a.Type_Name,B.FCardId,b.FCardFlowno,b.FVipName,Case b.FCardStatus When '0' Then '正常' When '1' Then "
     "'失效' "
     "When '2' Then '挂失' When '4' Then '黑名单' End As "
     "FCardStatus,b.FCardType,d.FVipAccNum,d.FConsumVipCount,d.FConsumVipAmt,d.amount  "
     "From T_Pos_VipType a Inner Join T_Pos_VipRecord b On a.FTypeId=b.FCardType left Join (select "
     "FcardId,isnull(max(AMOUNT),0) As amount ,"
     "isnull(sum(AMOUNT),0) as FConsumVipAmt,isnull(sum(vip_acc),0) as FVipAccNum,isnull(count(fcardid),0) as "
     "FConsumVipCount  "
     " from T_Pos_CardPaylist where (fcardtype='1' or fcardtype='3')  group by FcardId) d On b.FCardId=d.FCardId where "
     "1=1  and b.FCardType='01' order by b.FCardId",
     "金卡|A001|F001|张三|正常|01|10|2|100|70;金卡|A003|F003|王五|正常|01|NULL|NULL|NULL|NULL", -1, nullptr, nullptr},
    // The approval list, its number of uses made text as the server needs it (the text branch makes the
    // CASE int otherwise, and a card type with unlimited uses would fail the list).
    {" Select c.*,limit_use=case c.FUseNum when 0 then '无限次' else Cast(c.FUseNum As varchar(10)) end,u.FName as "
     "salesman,t.type_name, \r\n"
     " status_name=case FCardStatus when '0' then '正常' when '1' then '失效' when '2' then '挂失' when '3' then "
     "'作废' "
     "when '4' then '黑名单' when '9' then '未使用' end \r\n from  T_Pos_VipRecordEdit c left join t_emp u on "
     "c.forderid = u.FItemID "
     "left join T_Pos_VipType t on c.FCardType = t.FTypeId where FApproveFlag = '0' Order By FCardId",
     "1|0|A001|NULL|01|NULL|NULL|NULL|0|1|0|0|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|0|0|"
     "NULL|NULL|"
     "0|0|0|NULL|无限次|业务员甲|金卡|正常;"
     "2|0|A009|NULL|02|NULL|NULL|NULL|9|2|3|0|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|0|0|"
     "NULL|NULL|"
     "0|0|0|NULL|3|业务员乙|银卡|未使用",
     -1, nullptr, nullptr},
    {" select * from T_Pos_VipRecord a right join  (Select FCardId from  T_Pos_VipRecordEdit   where FApproveFlag = "
     "'0') t on a.FCardId = t.FCardId",
     "A001|F001|NULL|01|张三|NULL|2030-01-01 00:00:00.000|0|0|0|0|0|"
     "500|100|{250}|NULL|NULL|NULL||NULL|NULL|NULL|NULL|13800000001|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|0|0|"
     "NULL|NULL|0|5|0|0|0|0|0|0|0|0|0|NULL|NULL|NULL|0|A001;"
     "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|"
     "NULL|NULL|NULL|NULL|"
     "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|"
     "NULL|NULL|NULL|NULL|A009",
     -1, nullptr, nullptr},
    {"update  T_Pos_VipRecordEdit set FApproveFlag ='1' where FCardId = 'A001'\r\nupdate  T_Pos_VipRecordEdit set "
     "FApproveFlag ='1' where FCardId = 'A009'\r\n",
     nullptr, 2, "select count(*) from T_Pos_VipRecordEdit where FApproveFlag='0'", "0"},
    {" Update T_Pos_VipRecord Set FDeleted=1,FCardStatus =  '0'  Where FCardId In('A002','A003')", nullptr, 2,
     "select FCardId, FDeleted, FCardStatus from T_Pos_VipRecord order by FCardId", "A001|0|0;A002|1|0;A003|1|0"},
    {"Update T_Pos_VipRecord Set FCardType='02' Where FCardId In('A001','''')", nullptr, 1,
     "select FCardType from T_Pos_VipRecord where FCardId='A001'", "02"},
    {"Update T_Pos_VipRecord  set FUseNum =5-FConsumVipCount  where FCardType = '02'\r\n", nullptr, 1,
     "select FUseNum from T_Pos_VipRecord where FCardId='A002'", "4"},
    {"UPDATE T_Pos_VipRecord SET FVipEndDate='2030-03-01 10:20:00' WHERE FCardId='A001'", nullptr, 1,
     "select count(*) from T_Pos_VipRecord where FVipEndDate between '2030/03/01' and '20300302'", "1"},
    {"UPDATE T_Pos_VipRecord SET FCardStatus='2' WHERE FCardId='A001'", nullptr, 1,
     "select FCardStatus from T_Pos_VipRecord where FCardId='A001'", "2"},
    {"update T_Pos_VipRecord set FAccNum =isnull(FAccNum,0) +25.5\r\n where FCardId='A003'", nullptr, 1,
     "select FAccNum from T_Pos_VipRecord where FCardId='A003'", "25.5"},
    {"update T_Pos_VipConsume set "
     "FComFlag=0,FVipCurAccNum=isnull(FVipCurAccNum,0)+20,FVipAccNum=isnull(FVipAccNum,0)+20\r\n"
     " where FCardId='A001' and FBranchID=3\r\n",
     nullptr, 1, "select FComFlag, FVipCurAccNum, FVipAccNum from T_Pos_VipConsume", "0|20|20"},
    {"select FCardId from T_Pos_VipRecord where FCardId='A001' And FAccNum-FDecNum>=400", "A001", -1, nullptr, nullptr},
    {"select 1 from T_Pos_VipRecord where FCardId= 'A002' and  FCardStatus=2", "1", -1, nullptr, nullptr},
    {"Select * From T_Pos_VipType Where (type_name ='银卡')",
     "02|银卡|5|1|3|98|1|0|1|16395|2024-01-02 00:00:00.000|0|0", -1, nullptr, nullptr},
    // ---- card-type rules ----
    {"select * from ( \r\n select isnull(d.FTypeId,'01') as FTypeId,c.FItemID as item_cls,isnull(d.discount,100) as "
     "discount,"
     "d.memo,c.FNumber,c.FName,c.FParentID,c.FLevel,c.FDetail from T_Pos_VipTypeDisc d  \r\n Right join t_item c on "
     "d.item_cls = c.FItemID and c.FItemClassID=4 AND c.FDetail=0 AND c.FDeleted=0 where d.FTypeId= '01' \r\n Union "
     "select "
     "'01' as FTypeId,FItemID as item_cls,100 as discount,'' as memo, FNumber,FName,FParentID,FLevel,FDetail \r\n from "
     "t_item "
     "where fitemid not in(select item_cls from  T_Pos_VipTypeDisc where FTypeId='01') and FItemClassID=4 AND "
     "FDetail=0 AND "
     "FDeleted=0 \r\n ) a  order by FNumber ",
     "01|21|90|食品九折|01|食品|0|1|0;01|22|100||02|日用|0|1|0", -1, nullptr, nullptr},
    {"select * from  T_Pos_VipDiscount where FAccNumMin is null and FTypeId= '01'", "01|NULL|NULL|95|NULL", -1, nullptr,
     nullptr},
    {"select * from  T_Pos_VipDiscount where len(FAccNumMin)>0 and  FTypeId= '01'", "01|100|500|90|NULL", -1, nullptr,
     nullptr},
    {"SELECT 31 FTypeID ,item_cls = FItemID, * FROM t_Item WHERE FItemClassID=4 AND FDetail=0 AND FDeleted=0 ORDER BY "
     "FNumber ",
     "31|21|21|4|01|食品|0|1|0|0|NULL;31|22|22|4|02|日用|0|1|0|0|NULL", -1, nullptr, nullptr},
    {"select FName,FItemID,FNumber from t_Item where FItemClassID=4 and FNumber = '0101'", "饮料|23|0101", -1, nullptr,
     nullptr},
    {"insert into T_Pos_VipParam(FCardType,FKey,FValue)  values('01','AccWay','2')", nullptr, 1,
     "select count(*) from T_Pos_VipParam where FCardType='01'", "2"},
    {"Update T_Pos_VipParam  set FValue = '3' where FKey = 'POINTWAY' and  FCardType = '01'", nullptr, 1,
     "select FValue from T_Pos_VipParam", "3"},
    {"Delete from  T_Pos_VipParam where FCardType = '01'", nullptr, 1, "select count(*) from T_Pos_VipParam", "0"},
    {"DELETE FROM T_Pos_VipTypeDisc WHERE FTypeId='01'", nullptr, 1, "select count(*) from T_Pos_VipTypeDisc", "0"},
    // ---- points and stored value ----
    {"select top 1 FPointValue,FRebateAmount from t_LS_PointRebate where FPointValue < = 150  order by FPointValue "
     "desc",
     "100|12", -1, nullptr, nullptr},
    {"insert into "
     "T_Pos_VipGiftList(Fbranchid,FBranchno,FCardId,flag,FItemNum,FVipNum,fuserid,FOperDate,memo,FComFlag)\r\n"
     "select 3,'01','A001','0',0,100 ,16394,getdate(),'积分增加',0",
     nullptr, 1, "select FCardId, flag, FVipNum, FOperDate, memo from T_Pos_VipGiftList",
     "A001|0|100|2024-05-15 10:30:00.000|积分增加"},
    {"insert T_Pos_AddMoneyList(FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, "
     "Fbranchid,FBranchno,other1,FPlusRealAmt,"
     "FResidualAmt,FBalanceStyle,FComFlag)\r\nselect 'A001',100,16394,'2024-05-15 "
     "09:00:0010:30:00',250,3,'01','',95.555,'053',1,'1'",
     nullptr, -2, nullptr, nullptr},
    {"insert T_Pos_AddMoneyList(FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, "
     "Fbranchid,FBranchno,other1,FPlusRealAmt,"
     "FResidualAmt,FBalanceStyle,FComFlag)\r\nselect 'A001',100,16394,'2024-05-15 "
     "10:30:00',250,3,'01','',95.56,'053',1,'1'",
     nullptr, 1, "select FFlowID, FOperDate, FPlusRealAmt, FResidualAmt from T_Pos_AddMoneyList",
     "1|2024-05-15 10:30:00.000|95.56|53"},
    {" update T_Pos_VipRecord set FResidualAmt='{350}' where FCardId='A001'", nullptr, 1,
     "select dbo.f_decrypt(FResidualAmt) from T_Pos_VipRecord where FCardId='A001'", "350"},
    {"INSERT INTO T_Pos_VipPointClear (FAccDate, hostip, hostname, FOperDate, fuserid, FClearDesc,memo )\r\n select "
     "getdate(),'10.0.0.5','POS1',getdate(),'16394','','积分清除操作'",
     nullptr, 1, "select fuserid, memo from T_Pos_VipPointClear", "16394|积分清除操作"},
    {"select * from t_stock where FNumber like '01_%' order by FNumber ",
     "4|0101|总店仓|3|500|0|NULL|NULL|NULL|NULL|0|", -1, nullptr, nullptr},
    {"Delete from T_Pos_VipGift where FItemID=12 and FCardType='All' and FBranchID=3", nullptr, 1,
     "select FBranchID from T_Pos_VipGift", "5"},
    {"select FKey,FValue from t_systemprofile where FKey = 'MaxFillAmount' or  FKey = 'AllowFillPlusAmt' order by FKey",
     "AllowFillPlusAmt|1;MaxFillAmount|5000", -1, nullptr, nullptr},
    {"select IsNull(FValue,'') as FValue from t_systemprofile where FCategory='VIP' and FKey='PosSavingServerDb'", "",
     -1, nullptr, nullptr},
    {"Select Fvalue From t_systemprofile Where FCategory='vip' and FKey='MAXFILLAMOUNT'", "5000", -1, nullptr, nullptr},
    {"UPDATE t_systemprofile SET FValue = '8000' WHERE (FCategory = 'VIP') AND (FKey = 'MaxFillAmount')\r\n"
     "UPDATE t_systemprofile SET FValue = '0' WHERE (FCategory = 'VIP') AND (FKey = 'NoSuchKey')\r\n",
     nullptr, 1, "select FValue from t_SystemProfile where FKey='MaxFillAmount'", "8000"},
    {"select FItemID , FNumber ,FState ,FTypeName=(select FName from t_LS_MemberType where FItemID = "
     "a.FMemberType),FMemberType,"
     "FMemberName,FLeavePoints,FTotalPoints ,FAvailableFrom,FAvailableTo,FSendCardDate,FStateName=(case FState when "
     "'1' then "
     "'正常' when '2' then '挂失' when '3' then '失效' end) from t_LS_MemberCard a ",
     "NULL|0001|1|普通|1|甲|0|0|NULL|NULL|NULL|正常;NULL|0002|2|高级|2|乙|0|0|NULL|NULL|NULL|挂失", -1, nullptr,
     nullptr},
    {"select max(FNumber)  from t_LS_MemberCard ", "0002", -1, nullptr, nullptr},
    {"Update t_ls_MemberCard set FLeaveAmountStored= FLeaveAmountStored + 30.5\r\n Where FCardId=1", nullptr, 1,
     "select FLeaveAmountStored from t_LS_MemberCard where FCardId=1", "50.5"},
    // ---- retail base data ----
    {"SELECT FName,FSQLTableName FROM t_BaseDataItem WHERE FItemClassID=621", "柜台|T_Pos_Counter", -1, nullptr,
     nullptr},
    {"Select Top 1 '1' As ExistCheck,* From T_Pos_Counter Where FItemID='2'", "1|2|002|二柜|0|20|二楼|NULL|0|,", -1,
     nullptr, nullptr},
    {"Select top 1 FItemID from T_Pos_Counter order by FItemID desc", "3", -1, nullptr, nullptr},
    {" Update T_Pos_Counter Set FDeleted=1 where FItemID='1'", nullptr, 1,
     "select FDeleted from T_Pos_Counter where FItemID=1", "1"},
    {"select t.FItemID,t.FNumber,t.FName,t.FArea,t.FStation,t.FDeleted,t.FNote,t.FSupID,isnull(s.FNumber,'') as "
     "FSupNumber,"
     "isnull(s.FName,'') as FSupName from T_Pos_Counter t left join t_supplier s on t.FSupID=s.FItemID where t.FItemID "
     "< 3",
     "1|001|一柜|10|一楼|0||1|S01|供应商甲;2|002|二柜|20|二楼|0|NULL|0||", -1, nullptr, nullptr},
    {"update T_Pos_Counter set FRightUserID = FRightUserID+',5'  where FDeleted = 0 and FItemid in (1,2)", nullptr, 2,
     "select FRightUserID from T_Pos_Counter where FItemID < 3 order by FItemID", "2,3,5;,,5"},
    {"update T_Pos_Counter set FRightUserID = right(FRightUserID,len(FRightUserID)-1) where FDeleted = 0 and   "
     "left(FRightUserID,1)=','",
     nullptr, 1, "select FRightUserID from T_Pos_Counter where FItemID = 2", ""},
    {"DELETE FROM T_Branch_Group_Info where FGroupId=(Select top 1 FGroupID from T_Branch_Group_Info where FItemID=12)",
     nullptr, 2, "select FItemID from T_Branch_Group_Info", "14"},
    {"SELECT DISTINCT FItemID,RTrim(FGroupID) as FNumber,FGroupName as FName,FNote,1 as IsGroup,FDeleted,FComFlag FROM "
     "T_Branch_Group_Info a WHERE FItemID IN(SELECT TOP 1 FItemID FROM T_Branch_Group_Info WHERE FGroupID=a.FGroupID) "
     "order by FItemID",
     "12|G01|华东||1|0|0;14|G02|华南||1|0|0", -1, nullptr, nullptr},
    {"SELECT a.FItemID as ShopComposeID,a.FGroupID,a.FGroupName,b.FItemID,b.FNumber,b.FName,b.FProperty,b.FTradetype,"
     "b.FBranchman,b.FBranchtel, b.FAddress,0 as IsGroup FROM t_Branch_Group_Info a Right JOIN t_Stock b ON "
     "a.FBranchID=b.FItemID "
     "WHERE b.FDeleted=0 And LEN(b.FNumber)=2 And a.FItemID=13 Order By b.FNumber",
     "13|G01|华东|5|02|分店|1|2|NULL|NULL|NULL|0", -1, nullptr, nullptr},
    {"SELECT 1 as ShopComposeID,'001' as FGroupID,'所有店' as "
     "FGroupName,FItemID,FNumber,FName,FProperty,FTradetype,FBranchman,"
     "FBranchtel, FAddress,0 as IsGroup FROM  t_Stock   WHERE FDeleted=0 And LEN(FNumber)=2 Order By FNumber",
     "1|001|所有店|3|01|总店|1|1|NULL|NULL|NULL|0;1|001|所有店|5|02|分店|1|2|NULL|NULL|NULL|0", -1, nullptr, nullptr},
    {"Select ISNULL(Max(FItemID),0) as MaxFItemID from t_branch_group_info", "14", -1, nullptr, nullptr},
    {"SELECT FBranchID FROM T_Branch_Group_Info WHERE FBranchID=5 and FGroupID<>'g01'", "5", -1, nullptr, nullptr},
    {"SELECT b.POSID as FNumber,b.POSID,b.HostName, b.Fbranchid, b.FRegeditFlag, CASE WHEN b.FRegeditFlag = 1 THEN "
     "'是' ELSE '否' "
     "END AS ASFIsRegisterShow,b.HostIP, b.Memo, isnull(b.IsDelete,0) as IsDelete,b.POSDesc,s.FItemID AS "
     "ASFBranchShopID, "
     "s.FNumber AS ASFBranchShopNumber, s.FName AS ASFBranchShopName FROM T_Pos_RegPos AS b LEFT OUTER JOIN t_Stock AS "
     "s ON "
     "b.Fbranchid = s.FItemID WHERE len(b.POSID) >1  and b.IsDelete = 0",
     "01|01|HOST1|3|1|是|10.0.0.1||0|一号机|3|01|总店", -1, nullptr, nullptr},
    {"SELECT 1 as FRowNumber, rtrim(a.FCashierNo) as FCashierNo,rtrim(a.FCashierName) as "
     "FCashierName,rtrim(a.FCashierPw) as "
     "FCashierPw,a.FCashierGrant,a.FDiscountRate, a.FBranchID,(b.FNumber +'-'+isnull(b.FName,'')) as "
     "ASFBranchShopName,case when "
     "a.Status='0' then '正常' else '失效' end as  Status ,rtrim(a.FCashierNo) as FNumber From T_Pos_cashier a left "
     "join t_Stock b "
     "on a.FBranchID=b.FItemID \r\n",
     "1|0001|收银甲|pw|1,2|1|3|01-总店|正常|0001;1|0002|收银乙|||0.9|99|NULL|失效|0002", -1, nullptr, nullptr},
    {"SELECT *,'0' as HasChange FROM T_Pos_Function where Type='1'", "F01|结算|结算|F1|1||1|0", -1, nullptr, nullptr},
    {"Set nocount on\r\nUpdate T_Pos_Function Set FFuncUdname='付款',FPosKey='F9',Flag='1',Memo='' where "
     "FFuncId='F01'\r\n",
     nullptr, -1, "select FFuncUdname, FPosKey from T_Pos_Function where FFuncId='F01'", "付款|F9"},
    {"select distinct a.FPayWay as FItemid,a.FPayWay as FNumber,FPayName as FName,a.FPayWay,FPayName,FDefaultAmt,"
     "isnull(a.FCurrencyID,0) as FCurrencyID,isnull(a.FIncomAcctID,0) as FAccountID, Case when charindex(a.FPayWay,"
     "'RMB,CHQ,CRD,HKD,USD,SAV,VIP,CHG,SHP,RPA,MOY,RTN,GIF,ORD')>0 then b.FExchangeRate else a.rate end as Rate, Case "
     "Is_Usesr "
     "When 1 then '是' Else '否' End as Is_Usesr,FIncomAcctID,FCostAcctID,FPayMemo,b.FNumber as "
     "CurrNumber,b.FNumber+'-'+b.FName "
     "as Currrency,b.FName as CurrName,c.FNumber as AccNumber,c.FName as AccName,FFixRate,FExchangeRate,a.FComFlag,"
     "Isnull(d.FPayWay,'0') As HasUsed,f.Fname as FSettleName from T_Pos_PaymentType a left join t_Currency b on "
     "a.FCurrencyID=b.FCurrencyID left join t_Account c on a.FIncomAcctID=c.FAccountID Left Join T_Pos_casherdaysum d "
     "On "
     "a.FPayWay=d.FPayWay Left Join t_Settle f On a.FCostAcctID=f.FitemID and f.FitemID<>0where FPayFlag='0' order by "
     "a.FPayWay",
     "RMB|RMB|人民币|RMB|人民币|0|1|1001|1|是|1001|0|NULL|RMB|RMB-人民币|人民币|1001|现金|1|1|0|RMB|NULL;"
     "ZZZ|ZZZ|其他|ZZZ|其他|0|2|0|0.5|否|0|1|NULL|USD|USD-美元|美元|NULL|NULL|1|7.1|0|ZZZ|现金结算",
     -1, nullptr, nullptr},
    {"select FRPPrice from t_Ls_ItemPrice where FBranchShop=0 and FItemID=10 and FUnitID=1 and FRPPrice is not null "
     "and "
     "(FRPBeginDate<='2024-05-15' and FRPEndDate>='2024-05-15') and (FRPBeginTime<='10:30:00' and "
     "FRPEndTime>='10:30:00')",
     "9.5", -1, nullptr, nullptr},
    {"select FRetailPrice from t_Ls_ItemPrice where FBranchShop=3 and FItemID=10 and FUnitID=1", "11", -1, nullptr,
     nullptr},
    {"select FBarcode from vw_barcode where FItemID=10 and FUnitID=1 order by FBarcode", "6901", -1, nullptr, nullptr},
    {"Select FItemID,FNumber,FName,isnull(FTradetype,0) as FTradetype,isnull(FProperty,0) as FProperty from t_Stock "
     "where "
     "len(FNumber)=2 and FItemID=5",
     "5|02|分店|2|1", -1, nullptr, nullptr},
    {"select * from t_SystemProfile where fcategory='POS' and FKey in('shift_ctrl','pos_m_starttime','pos_m_endtime',"
     "'pos_a_starttime','pos_a_endtime','pos_n_starttime','pos_n_endtime','pos_r_starttime','pos_r_endtime','shift_"
     "date') order by FKey",
     "POS|pos_m_starttime|08:00:00|早班开始;POS|shift_ctrl|1|", -1, nullptr, nullptr},
    {"delete from t_SystemProfile where fcategory='POS' and FKey in ('shift_ctrl','pos_m_starttime','pos_m_endtime',"
     "'pos_a_starttime','pos_a_endtime','pos_n_starttime','pos_n_endtime','pos_r_starttime','pos_r_endtime','shift_"
     "date')\r\n"
     "insert into t_SystemProfile(FCategory,FKey,FValue,FDescription) \r\nselect "
     "'pos','pos_m_starttime','08:30:001','早班开始'\r\n\r\n",
     nullptr, 3, "select FCategory, FValue from t_SystemProfile where FKey='pos_m_starttime'", "pos|08:30:001"},
    {"Select * from t_MeasureUnit  Where FMeasureUnitID>0 and FUnitGroupID = 1",
     "1|1|1|PCS|个|1|0|0;2|2|1|BOX|箱|12|0|0", -1, nullptr, nullptr},
    {"SELECT FOperate FROM ICSwitch WHERE FShortCut='allownegative'", "1", -1, nullptr, nullptr},
    // ---- reports ----
    {" select distinct c.FPayWay as PayWay,i.FPayName as PayName from T_Pos_CasherDaysum c\r\n left join "
     "T_Pos_PaymentType i  "
     "on i.FPayWay=c.FPayWay where c.foperdate>='2024-05-01' and  c.foperdate<='2024-05-03' order by PayWay",
     "RMB|人民币", -1, nullptr, nullptr},
    {"select distinct a.fpayway,b.fpayname from t_pos_casherdaysum a left join t_pos_paymenttype b on "
     "a.fpayway=b.fpayway "
     "where a.foperdate between '2024-05-01' and '2024-05-03' and a.fbranchno>='01' and a.fbranchno<='03'",
     "RMB|人民币", -1, nullptr, nullptr},
    {"Select GetDate() as NowTime", "2024-05-15 10:30:00.000", -1, nullptr, nullptr},
    {"select convert(varchar(10),getdate(),120) as d1, convert(varchar(20),getdate(),20) as d2, "
     "convert(varchar(8),getdate(),112) as d3,"
     " convert(varchar(10),getdate(),111) as d4, convert(varchar(10),getdate(),102) as d5, "
     "convert(varchar(10),getdate(),110) as d6,"
     " convert(varchar(10),getdate(),23) as d7, convert(varchar(23),getdate(),121) as d8",
     "2024-05-15|2024-05-15 10:30:00|20240515|2024/05/15|2024.05.15|05-15-2024|2024-05-15|2024-05-15 10:30:00.000", -1,
     nullptr, nullptr},
    {"Declare @Year int,@Period int SELECT @Year=CONVERT(INT,FValue) FROM t_SystemProfile WHERE FCategory='IC' AND "
     "FKey='StartYear'SELECT @Period = CONVERT(INT,FValue) FROM t_SystemProfile WHERE FCategory='IC' AND "
     "FKey='StartPeriod'"
     "SELECT CONVERT(DATETIME,FStartDate)as FStartDate,CONVERT(DATETIME,FEndDate)as FEndDate FROM t_PeriodDate WHERE "
     "FYear=@Year AND FPeriod=@Period ",
     "2024-01-01 00:00:00.000|2024-01-31 00:00:00.000", -1, nullptr, nullptr},
    // ---- stock and hooking ----
    {"Select top 1 1 From syscolumns Where ID=Object_ID('ICSale') And [name]='FFromPos'", "1", -1, nullptr, nullptr},
    {"Select top 1 1 From syscolumns Where ID=Object_ID('ICSale') And [name]='FNoSuchColumn'", "", -1, nullptr,
     nullptr},
    // A name written in another case finds the same table and columns.
    {"select top 1 1 from syscolumns where id = object_id('icsale') and name = 'ffrompos'", "1", -1, nullptr, nullptr},
    {"select name from sysobjects where id = object_id('[dbo].[ICSALE]', 'U')", "ICSale", -1, nullptr, nullptr},
    {"SELECT Top 1 A.FInterID FROM ICSale A\r\nINNER JOIN ICHookRelations B On A.FInterID=B.FIBInterID And "
     "B.FIBTag=0\r\n"
     "WHERE A.FFromPos=1 And B.FGroupNo=7\r\n",
     "", -1, nullptr, nullptr},
    {"   Update ICSale Set\r\n       FHookInterID=7,\r\n       FYearPeriod=Cast(FYear As varchar(4)) + '-' + "
     "Right(Cast(FPeriod+100 As Varchar(3)),2),\r\n       FHookerID=16394,\r\n       FHookStatus=2\r\n       Where "
     "FInterID=500",
     nullptr, 1, "select FHookInterID, FYearPeriod, FHookerID, FHookStatus from ICSale", "7|2013-07|16394|2"},
    {"select * from ICInventory Where FBrNo='0' AND FStockID=4 AND FItemID=10", "0|10|4|0|0|||0|100|0|0|0", -1, nullptr,
     nullptr},
    {"Select count(*) From ICStockBill Where FTranType=1 and FInterId in (Select Distinct FIBInterID from  "
     "ICHookRelations Where "
     "FGroupNo=7 and FIBTag=4)",
     "0", -1, nullptr, nullptr},
    {"select FValue,FKey from t_SystemProfile\r\nwhere FCategory='IC' and FKey in( 'CurrentPeriod','CurrentYear' "
     ",'NoHookPIWhenDiffQty','NoHookSIWhenDiffQty',ClearExpenseWhenUnHook')",
     nullptr, -2, nullptr, nullptr},
    {"select FValue,FKey from t_SystemProfile\r\nwhere FCategory='IC' and FKey in( 'CurrentPeriod','CurrentYear' "
     ",'NoHookPIWhenDiffQty','NoHookSIWhenDiffQty','ClearExpenseWhenUnHook') order by FKey",
     "1|ClearExpenseWhenUnHook;5|CurrentPeriod;2024|CurrentYear", -1, nullptr, nullptr},
    {"select count(*) from t_SystemProfile where FCategory='IC' and FValue=2024And FKey='CurrentYear'", "1", -1,
     nullptr, nullptr},
    {"If Exists(Select 1 From ICClassUserProfile Where FuserId=0 And FSection='PosToOtherOut' and FKey='Customer')\r\n"
     "   Update ICClassUserProfile Set FValue='12' Where FuserId=0 And FSection='PosToOtherOut' and FKey='Customer'\r\n"
     "Else\r\n   Insert into ICClassUserProfile(FUserID,FSection,FKey,FValue) "
     "Values(0,'PosToOtherOut','Customer','12')",
     nullptr, 1, "select FValue from ICClassUserProfile", "12"},
};

// The parameter is a position in kCases together with a backend, so a case is reported separately
// for each database. The class adds no SetUp or TearDown, which is why the test body itself opens
// the database and sets and resets the clock.
class VerbatimStatements : public ::testing::TestWithParam<std::tuple<std::size_t, fixture::Backend>> {};

// Copies a text and replaces each "{digits}" by its scrambled form: "{250}|400" becomes the
// scrambled 250 followed by "|400". Statement and expected rows both pass through here, so for a
// stored balance to match, fixture::scramble must give the same text that the fixture data holds.
// The argument must not be null, as the loop reads it at once.
std::string expand(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        // The closing brace is looked for only when the current character opens one. A brace that
        // is not closed leaves this null and is then copied like any other character.
        const char* close = *p == '{' ? std::strchr(p, '}') : nullptr;
        // At least one character must stand between the braces, and the first must be a digit;
        // otherwise the brace is ordinary text. Only that first character is examined. The cast is
        // needed because the texts hold Chinese characters, whose bytes can be negative as char,
        // and isdigit is undefined for such values.
        if (close && close > p + 1 && std::isdigit(static_cast<unsigned char>(p[1]))) {
            // The range starts after the opening brace and stops before the closing one, so for
            // "{250}" just "250" is scrambled.
            out += fixture::scramble(std::string(p + 1, close));
            // This leaves p on the closing brace, and the loop's own increment then steps over it.
            // Moving p one further here would lose the character after the placeholder.
            p = close;
        } else {
            out += *p;
        }
    }
    return out;
}

// Runs one case on one backend: fix the clock, open the database, run the statement, compare its
// rows or its count, then run the check query if there is one. A refused statement takes a shorter
// path of its own. The comparisons are EXPECTs, so a wrong count does not keep the check query
// from being run and reported as well.
TEST_P(VerbatimStatements, RunAsTheServerWould) {
    // The index comes from the range given at the instantiation below, which ends at the size of
    // the table, so it needs no bounds check here.
    const Case& c = kCases[std::get<0>(GetParam())];
    // This condition concerns only the PostgreSQL runs. It stands before the clock is fixed and a
    // connection is opened, so nothing has to be undone when the test is skipped here.
    if (std::get<1>(GetParam()) == fixture::Backend::Postgres) SKIP_ON_SERVER_WITHOUT_ENGINE_FUNCTIONS();
    // With this clock getdate() is 2024-05-15 10:30:00.000, which the expected texts spell out,
    // for example 20240515 for style 112. Comparisons with today rest on it too: card A001 runs to
    // 2030-01-01 and so counts as still valid. The setting is not tied to this test's scope, so it
    // has to be taken back at the end.
    sqldb::setClock([] { return kToday; });
    // The optional stays empty on PostgreSQL. It is declared outside the branch because db points
    // into it: declared inside, the database would be destroyed before the statement is run.
    std::optional<testsupport::TestDatabase> set;
    // Owns the connection in the PostgreSQL runs and is null in the others; like the optional
    // above, it has to outlive the use of db.
    std::unique_ptr<sqldb::PgConnection> pg;
    // Does not own anything. Exactly one of the two branches below fills it, and from there on the
    // code is the same for both backends.
    sqldb::DbConnection* db = nullptr;
    if (std::get<1>(GetParam()) == fixture::Backend::Sqlite) {
        set.emplace(fixture::accountSet());
        // The address is taken only after emplace, because the connection is reached through the
        // object that now lives inside the optional.
        db = &set->db();
    } else {
        pg = fixture::connectPg(fixture::pgAccountSetDatabase());
        db = pg.get();
    }
    // This is tested before anything else because such a case has neither rows nor a count to
    // compare. Two texts take this path: one with two times run together in a date
    // ("09:00:0010:30:00"), and one with a list entry that lacks its opening quote.
    if (c.changed == -2) {
        // Malformed input: refused with an error that names a position.
        try {
            // The statement is passed as written, without expand, which is enough as long as the
            // refused texts hold no placeholder.
            fixture::query(*db, c.statement);
            FAIL() << "accepted: " << c.statement;
        } catch (const sqldb::DbError& e) {
            // Only the presence of a position is checked, not which line it is, so the test does
            // not pin where in a statement of several lines the error is placed.
            EXPECT_GT(e.line(), 0) << e.what();
        }
        // The return below passes by the reset at the end of the test, so the fixed clock is
        // replaced by an empty function here first.
        sqldb::setClock({});
        return;
    }
    // Catching here keeps an unexpected error from leaving the test before the clock is reset, and
    // lets the failure name the statement.
    try {
        // The expansion happens once, before the choice between query and change, as both kinds
        // can carry a balance: one update writes '{350}', and its check query decrypts the stored
        // value and expects 350.
        std::string statement = expand(c.statement);
        // The pointer is tested, not the length of the text.
        if (c.rows) {
            // The expected text is expanded the same way as the statement, so a balance column is
            // compared in its stored form. The message gives the statement as it stands in the
            // table, which makes the case easy to find.
            EXPECT_EQ(render(fixture::query(*db, statement)), expand(c.rows)) << c.statement;
        } else {
            // A change goes directly to the shared engine, because its result carries the number
            // of affected rows, which the rendered rows of a query do not show. The empty braces
            // mean that no parameters are passed.
            auto r = tsql::Engine::shared()->execute(*db, statement, {});
            // The sum over the batch is compared: approving A001 and A009 in two updates gives 2,
            // while an update of an existing key followed by one of a missing key gives 1.
            EXPECT_EQ(r.recordsAffected(), c.changed) << c.statement;
        }
        // The count says how many rows were changed, not with what. The check shows the values:
        // for the hooked invoice, period 7 plus 100 is 107, whose last two digits make the "07" in
        // 2013-07. After "Set nocount on", where the count is -1, it is the only proof that the
        // update took place.
        if (c.check) {
            EXPECT_EQ(render(fixture::query(*db, c.check)), expand(c.checkRows)) << c.statement;
        }
    } catch (const std::exception& e) {
        // This records the failure without leaving the function, so the reset below is still
        // reached.
        ADD_FAILURE() << e.what() << "\n" << c.statement;
    }
    // Takes the fixed date away again, so that tests run later in the same process do not get it
    // by accident.
    sqldb::setClock({});
}

// Every case is combined with every backend. The count is worked out from the array, so a new
// entry in kCases is run without a change here. The range excludes its end, which makes the last
// index the count minus one. Its type is written out as std::size_t to agree with the first
// element of the fixture's tuple.
INSTANTIATE_TEST_SUITE_P(System, VerbatimStatements,
                         ::testing::Combine(::testing::Range<std::size_t>(0, sizeof(kCases) / sizeof(kCases[0])),
                                            fixture::bothBackends()),
                         [](const auto& info) {
                             // GoogleTest wants names that are unique and made of letters, digits
                             // and underscores, so a name is built from the index and the backend,
                             // as in 0_SQLite or 12_PostgreSQL, and not from the SQL text. The
                             // number in a failed test's name is therefore the position in kCases,
                             // counted from zero.
                             return std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == fixture::Backend::Sqlite ? "_SQLite" : "_PostgreSQL");
                         });

}  // namespace
