/*
 * Holds the rows as one SQL string, which the RetailReports fixture passes to its ReportTestShop
 * for every test. The same trade is written down three times, as sale lines, as payments per
 * ticket and as day totals, and each of the three adds up to 45. A changed amount therefore has to
 * be carried through all three tables and the figures below. For example, M3 sells 15 + 9 = 24 and
 * is paid with 20 RMB and 4 ZZZ, and the day total of 0201 in RMB is 20 - 9 = 11 over 2 bills.
 */
#pragma once
// A small shop for the retail report classes: branches 01 and 02, cashiers
// 0101 (branch 01, lowest rate 1) and 0201 (branch 02, lowest rate 0.85),
// three salesclerks, three items, the POS lines of 1 and 2 March 2024 (a
// return, discounted and promoted lines) and the cashiers' day totals paid
// in RMB, CHQ, GIF and ZZZ (a code without a payment type).
//
// Hand-computed figures (FSaleAmount; returns count negative):
//   L1   03-01 10:00 01 0101 0001 01.001 2 x 9  = 18  单品折扣 (90 %, 2 off)
//   L2   03-01 11:00 01 0101 0002 01.002 1 x 8  =  8  促销特价 (80 %, 2 off)
//   M3/1 03-02 09:00 02 0201 0003 01.003 3 x 5  = 15
//   M3/2 03-02 09:00 02 0201 0003 01.001 1 x 9  =  9  整单折扣 (90 %, 1 off)
//   M4   03-02 10:00 02 0201 0002 01.001 1 x 9  = -9  整单折扣, return of M3
//   L5   03-02 18:00 01 0101 0001 01.003 1 x 4  =  4  促销折扣 (80 %, 1 off)
//   lines 6, quantity 7, sales 45, list amount 50, discounts 5.
// Day totals: 0101 RMB 18, CHQ 5 + 4, GIF 3; 0201 RMB 20 - 9, ZZZ 4.
// Payments of the tickets, as the day totals sum them: L1 RMB 18; L2 CHQ 5
// and GIF 3; M3 RMB 20 and ZZZ 4; M4 RMB -9; L5 CHQ 4 with cheque Q-77.
namespace rpttest {

// The return M4 has a positive quantity 1 and amount 9 in T_Pos_SaleList, marked by FSellWay B and
// FOldFlowNo M3, while its payment row holds -9; a sum over sale lines must apply the sign itself.
// In each sale line FAmount less FSaleMoney is FDiscountAmount, as in L1 with 20 - 18 = 2, and
// FDiscRate is their ratio, 18 of 20 being 90. FComNo numbers the lines within a ticket, so M3 has
// 1 and 2. Branch 02 is the one row whose FRightUserID differs. The text must not contain a
// closing parenthesis followed by a double quote, which ends the literal.
inline constexpr const char* kRetailReportRows = R"(
insert into t_Stock (FItemID, FNumber, FName, FRightUserID) values (11, '01', '旗舰店', '16394');
insert into t_Stock (FItemID, FNumber, FName, FRightUserID) values (12, '02', '社区店', '7');
insert into T_Pos_cashier (FCashierNo, FCashierName, FBranchID, FBranchNo, FDiscountRate, FRightUserID) values ('0101', '王芳', 11, '01', 1, '16394');
insert into T_Pos_cashier (FCashierNo, FCashierName, FBranchID, FBranchNo, FDiscountRate, FRightUserID) values ('0201', '李强', 12, '02', 0.85, '16394');
insert into T_Pos_ShopMan (FSaleId, FSaleName) values ('0001', '张伟');
insert into T_Pos_ShopMan (FSaleId, FSaleName) values ('0002', '刘洋');
insert into T_Pos_ShopMan (FSaleId, FSaleName) values ('0003', '陈静');
insert into t_Supplier (FItemID, FNumber, FName) values (201, '001', '华联');
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName) values (701, 701, 7, '01', '个');
insert into t_ICItem (FItemID, FNumber, FName, FModel, FUnitID, FBrand, FSupplierID) values (1001, '01.001', '苹果', '', 701, '鲜果', 201);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FUnitID, FBrand, FSupplierID) values (1002, '01.002', '梨', '', 701, '鲜果', 201);
insert into t_ICItem (FItemID, FNumber, FName, FModel, FUnitID, FBrand, FSupplierID) values (1003, '01.003', '桃', '', 701, '果园', 201);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FOldFlowNo)
  values (1, 'L1', '2024-03-01 10:00:00', 11, '01', '01', 1001, 701, '690001', 2, 9, 18, 10, 20, 90, 2, '单品折扣', '0101', '0001', 'A', null);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FOldFlowNo)
  values (1, 'L2', '2024-03-01 11:00:00', 11, '01', '01', 1002, 701, '690002', 1, 8, 8, 10, 10, 80, 2, '促销特价', '0101', '0002', 'A', null);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FOldFlowNo)
  values (1, 'M3', '2024-03-02 09:00:00', 12, '02', '03', 1003, 701, '690003', 3, 5, 15, 5, 15, 100, 0, null, '0201', '0003', 'A', null);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FOldFlowNo)
  values (2, 'M3', '2024-03-02 09:00:00', 12, '02', '03', 1001, 701, '690001', 1, 9, 9, 10, 10, 90, 1, '整单折扣', '0201', '0003', 'A', null);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FOldFlowNo)
  values (1, 'M4', '2024-03-02 10:00:00', 12, '02', '03', 1001, 701, '690001', 1, 9, 9, 10, 10, 90, 1, '整单折扣', '0201', '0002', 'B', 'M3');
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FItemID, FUnitID, FBarCode, FSaleQty, FSalePrice, FSaleMoney, FPrice, FAmount, FDiscRate, FDiscountAmount, FDiscountType, FCashierNo, FSaleMan, FSellWay, FOldFlowNo)
  values (1, 'L5', '2024-03-02 18:00:00', 11, '01', '02', 1003, 701, '690003', 1, 4, 4, 5, 5, 80, 1, '促销折扣', '0101', '0001', 'A', null);
insert into T_Pos_PayList (FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FCashierNo, FPayWay, FPayAmount, FRmbAmount, FCardId) values ('L1', '2024-03-01 10:00:00', 11, '01', '01', '0101', 'RMB', 18, 18, null);
insert into T_Pos_PayList (FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FCashierNo, FPayWay, FPayAmount, FRmbAmount, FCardId) values ('L2', '2024-03-01 11:00:00', 11, '01', '01', '0101', 'CHQ', 5, 5, null);
insert into T_Pos_PayList (FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FCashierNo, FPayWay, FPayAmount, FRmbAmount, FCardId) values ('L2', '2024-03-01 11:00:00', 11, '01', '01', '0101', 'GIF', 3, 3, null);
insert into T_Pos_PayList (FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FCashierNo, FPayWay, FPayAmount, FRmbAmount, FCardId) values ('M3', '2024-03-02 09:00:00', 12, '02', '03', '0201', 'RMB', 20, 20, null);
insert into T_Pos_PayList (FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FCashierNo, FPayWay, FPayAmount, FRmbAmount, FCardId) values ('M3', '2024-03-02 09:00:00', 12, '02', '03', '0201', 'ZZZ', 4, 4, null);
insert into T_Pos_PayList (FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FCashierNo, FPayWay, FPayAmount, FRmbAmount, FCardId) values ('M4', '2024-03-02 10:00:00', 12, '02', '03', '0201', 'RMB', -9, -9, null);
insert into T_Pos_PayList (FFlowNo, FOperDate, FBranchId, FBranchNo, FPosNo, FCashierNo, FPayWay, FPayAmount, FRmbAmount, FCardId) values ('L5', '2024-03-02 18:00:00', 11, '01', '02', '0101', 'CHQ', 4, 4, 'Q-77');
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-01', 11, '01', '01', '0101', 'RMB', 18, 18, 1, '2024-03-01 10:00:00', '2024-03-01 10:00:00');
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-01', 11, '01', '01', '0101', 'CHQ', 5, 5, 1, '2024-03-01 11:00:00', '2024-03-01 11:00:00');
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-01', 11, '01', '01', '0101', 'GIF', 3, 3, 1, '2024-03-01 11:00:00', '2024-03-01 11:00:00');
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-02', 11, '01', '02', '0101', 'CHQ', 4, 4, 1, '2024-03-02 18:00:00', '2024-03-02 18:00:00');
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-02', 12, '02', '03', '0201', 'RMB', 11, 11, 2, '2024-03-02 09:00:00', '2024-03-02 10:00:00');
insert into T_Pos_CasherDaysum (FOperDate, FBranchID, FBranchNo, FPosNo, FCashierNo, FPayWay, FAmount, FRmbAmount, FBills, FBDate, FEDate) values ('2024-03-02', 12, '02', '03', '0201', 'ZZZ', 4, 4, 1, '2024-03-02 09:00:00', '2024-03-02 09:00:00');
)";

}  // namespace rpttest
