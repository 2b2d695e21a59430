-- Inventory set-up: accounting periods (calendar months, 2000 to 2049),
-- transaction and class types, sale styles, bill-number rules and the lock
-- row of the hook saves.

-- The months of the first year one by one, then each later year as one
-- insert of those twelve moved on by whole years: a statement for a year
-- rather than for a month (a server takes each in a round trip).
declare @d datetime
set @d = '2000-01-01'
while @d < '2001-01-01'
begin
    insert into t_PeriodDate (FYear, FPeriod, FStartDate, FEndDate)
    values (year(@d), month(@d), @d, dateadd(day, -1, dateadd(month, 1, @d)))
    set @d = dateadd(month, 1, @d)
end;
declare @years int
set @years = 1
while @years < 50
begin
    insert into t_PeriodDate (FYear, FPeriod, FStartDate, FEndDate)
    select FYear + @years, FPeriod, dateadd(year, @years, FStartDate),
           dateadd(day, -1, dateadd(month, 1, dateadd(year, @years, FStartDate)))
    from t_PeriodDate where FYear = 2000
    set @years = @years + 1
end;

insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (1, '外购入库', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (2, '产品入库', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (5, '委外加工入库', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (10, '其他入库', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (21, '销售出库', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (24, '领料单', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (28, '委外加工出库', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (29, '其他出库', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (41, '仓库调拨', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (75, '采购发票', 'ICPurchase', 'ICPurchaseEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (76, '采购普通发票', 'ICPurchase', 'ICPurchaseEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (77, '费用发票', 'ICExpenses', 'ICExpensesEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (78, '委外加工费用发票', 'ICExpenses', 'ICExpensesEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (80, '销售发票', 'ICSale', 'ICSaleEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (86, '销售普通发票', 'ICSale', 'ICSaleEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (100, '费用分摊调整单', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (101, '红字暂估补差单', 'ICStockBill', 'ICStockBillEntry');
insert into ICTransactionType (FID, FName, FHeadTable, FEntryTable) values (102, '蓝字暂估补差单', 'ICStockBill', 'ICStockBillEntry');

insert into ICClassType (FID, FName, FTableName) values (1000001, '采购发票', 'ICPurchase');
insert into ICClassType (FID, FName, FTableName) values (1000002, '销售发票', 'ICSale');
insert into ICClassType (FID, FName, FTableName) values (1000003, '费用发票', 'ICExpenses');
insert into ICClassType (FID, FName, FTableName) values (1000004, '出入库单', 'ICStockBill');
insert into ICClassType (FID, FName, FTableName) values (2000001, '品牌', 't_Tpl_Brand');

-- Sale styles (auxiliary data type 101); 100 is the cash sale the POS runs use.
insert into t_SubMessage (FInterID, FTypeID, FID, FName) values (100, 101, '01', '现销');
insert into t_SubMessage (FInterID, FTypeID, FID, FName) values (101, 101, '02', '赊销');
insert into t_SubMessage (FInterID, FTypeID, FID, FName) values (102, 101, '03', '委托代销');
insert into t_SubMessage (FInterID, FTypeID, FID, FName) values (103, 101, '04', '分期收款');

-- Bill-number rules: by transaction type for the bill-number service,
-- by inventory bill kind for GetICBillNo.
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 1, '外购入库', 'WIN', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 2, '产品入库', 'CIN', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 5, '委外加工入库', 'JIN', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 10, '其他入库', 'QIN', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 21, '销售出库', 'XOUT', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 24, '领料单', 'SOUT', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 28, '委外加工出库', 'JOUT', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 29, '其他出库', 'QOUT', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 41, '仓库调拨', 'CHG', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 75, '采购发票', 'ZPOFP', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 76, '采购普通发票', 'PPOFP', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 77, '费用发票', 'FYFP', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 78, '委外加工费用发票', 'WFYFP', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 80, '销售发票', 'ZSEFP', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (0, 86, '销售普通发票', 'PSEFP', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 0, '入库单', 'RK', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 1, '出库单', 'CK', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 2, '调价单', 'TJ', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 3, '调拨单', 'DB', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 4, '盘点单', 'PD', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 5, '代销单', 'DX', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 8, '采购单', 'CG', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 9, '采购退货单', 'CT', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 10, '委外单', 'WW', 6, 0);
insert into t_BillNoRule (FSource, FBillType, FName, FPrefix, FLength, FCurNo) values (1, 11, '委外退回单', 'WT', 6, 0);

-- The single lock row of the hook saves.
insert into t_CheckLockTable (FInterID) values (1);

insert into t_VoucherGroup (FGroupID, FName) values (1, '记');
