#pragma once
// The account set's procedures of the six member reports, registered with
// the engine's procedure registry (once per process; later calls do
// nothing). Each takes
//
//   @ReturnMsg  varchar(500) OUTPUT   the refusal, empty when the report ran
//   @ParaString varchar(2000)         the filter, "$key$value|" per key
//
// and answers one result set with the fields its report declares:
//
//   pr_GetReportData10901  stored value and points of the cards in a month
//     keys Year, Month (required), BVipNum/EVipNum, BVipTypeNum/EVipTypeNum,
//     VipName (part of the name), BBranchNum/EBranchNum (the card's branch),
//     ShowSumOnly (1: one row per card), ShowVipDo (1: cards with changes only)
//     fields FDate, FBranchName, FCardId, FCardType, FVipName, DoType, FBillNo,
//     FCardAmount, FVipNum, FAdjustCardAmountAdd, FAdjustCardAmountDec,
//     FAdjustVipNum, FResidualCardAmount, FResidualVipNum, FCashierName;
//     a card's summary row ("合计") carries its opening and closing values,
//     the rows of its changes in the month come before it. Top-ups are every
//     stored-value journal row (signed), spending the card payments with the
//     balance; points move by the points journal and the tickets' points.
//     The closing is the card's balance (dbo.f_decrypt(FResidualAmt), and
//     FAccNum - FDecNum) less what changed after the month; opening =
//     closing - top-ups + spending.
//   pr_GetReportData10902  member purchases by card (GroupBy 0), consuming
//     branch (1), card type (2) or salesman (3); BDate and the day after the
//     end EDate, BVipNum/EVipNum, VipName, BBranchNum/EBranchNum, SumOnly
//     fields FNo, FVipNo, FVipName, Ftype_name, FBranchName, FAmount,
//     FpayAmount, FDiscountAmount, ftimes, vip_birthday, vip_mobile, FVipTel,
//     FVipAdd, FEmpName
//   pr_GetReportData10903  member sale lines; BDate..EDate (inclusive),
//     BVipNum/EVipNum, BItemNum/EItemNum, Bcustnum/Ecustnum, Cashier, Pos,
//     Billnumber (part of the ticket number), BBranchNum/EBranchNum
//     fields FMemCardID, FMemName, FOperDate, FID, FNumber, FName, FModel,
//     FBrNo, FAuxiName, FUnitName, FQty, FSalePrice, FSaleAmount, FPrice,
//     FAmount, FDiscountAmount, FSaleWay, FDiscountType, FCashier, FPos
//   pr_GetReportData10904  gift redemptions; BDate..EDate, BCardID/ECardID,
//     BItemNum/EItemNum, BTypeID/ETypeID, BStockNo/EStockNo, GroupBy (0 item,
//     1 member, 2 branch first), SumOnly (sums per item, card or branch)
//     fields FNumber, FName, FModel, FAuxiName, FUnitName, FQty, FVipNum,
//     FOperDate, FCardID, FVipName, FTypeName, FStockNo, FStockName
//   pr_GetReportData10905  the stored-value journal; BDate..EDate,
//     BCardID/ECardID, BTypeID/ETypeID, BStockNo/EStockNo, GroupBy (0 member,
//     1 branch first), SumOnly (sums per card or branch)
//     fields FCardID, FVipName, FTypeName, FPlusAmt, FPlusRealAmt, FOperDate,
//     FOperman, FNote, FStockNo, FStockName
//   pr_GetReportData10906  items with their retail and member prices;
//     BItemNumber/EItemNumber, BarCode (exact)
//     fields FNumber, FBarCode, FName, FModel, FUnitName, FSalePrice,
//     FVipPrice, FHelpCode, FCoefficient
//
// Filter values reach the SQL only as bound values. A value that cannot be
// read (a month 13, a date that is none, an unknown grouping) sets
// @ReturnMsg and answers no rows. Balances are read through dbo.f_decrypt
// only where a report needs them; the journals are the reports' source.
namespace schema {

void registerMemberReportProcedures();

}  // namespace schema
