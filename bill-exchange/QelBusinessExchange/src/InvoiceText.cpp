#include "InvoiceText.h"

#include <initializer_list>

namespace QelBusinessExchange {

std::string InvoiceCondition(const std::string& interId) {
    return "Exists(Select 1 From ICStockBillEntry Where FConsignAmount<>0 And FInterID=" + interId + ")";
}

std::string BuildInvoiceSql(const std::string& interId, int32_t invoiceTranType, const std::string& invoiceId,
                            const std::string& invoiceNo) {
    const std::string& id = interId;
    std::string t;
    auto add = [&t](std::initializer_list<std::string> lines) {
        for (const auto& l : lines) t += l + "\r\n";
    };
    add({"--存在有非零金额明细才生成发票", "If " + InvoiceCondition(id), "   Begin",
         "   Declare @FInvoiceAmount decimal(18,10)", "   Declare @FTranType      Int",
         "   Declare @FInvoiceBillID Int", "   Declare @FInvoiceBillNo nvarchar(50)", "",
         "   Set @FTranType=" + std::to_string(invoiceTranType) + "   --发票单据类型ID",
         "   Set @FInvoiceBillID=" + invoiceId + "  --获取一个单据ID",
         "   Set @FInvoiceBillNo=" + invoiceNo + "  --获取一个单据编号", ""});
    // The invoice's head is written once, with its amount and hook figures:
    // its amount is the sum of its rows, which are the bill's entries'
    // amounts (FAllAmount is FConsignAmount, of the same type), and its hook
    // group is taken before anything of the group is written.
    add({"   --发票勾稽组号", "   Declare @FGroupNo Int", "   Select @FGroupNo=Max(FGroupNo) From ICHookRelations",
         "   Set @FGroupNo=IsNull(@FGroupNo,0)+1", "", "   --发票金额",
         "   Select @FInvoiceAmount=Sum(FConsignAmount) From ICStockBillEntry Where FInterID=" + id, ""});
    // The invoice's note holds 255 of the column's units, the bill's
    // explanation up to 510: a long pay summary would refuse the bill at
    // every run. The note takes the explanation's start that the column
    // holds (the conversion never splits a character); the bill keeps it
    // whole.
    add({"   --插入发票主表",
         "   Insert Into ICSale(FBrNo,FInterID,FBillNo,FROB,FTranType,FDate,FCustID,FSettleID,FCheckerID,FCheckDate,"
         "FStatus,FManagerID,FDeptID,FBillerID,FCurrencyID,",
         "          FExchangeRate,FSaleStyle,FYearPeriod,FYear,FPeriod,FNote,FSelTranType,FEmpID,FPayDate,FFIncDate,"
         "FClassTypeID,FItemClassID,FFromPos,",
         "          FCompactNo,FHookerID,FAcctID,FVchInterID,FYtdIntRate,FBrID,FSubSystemID,",
         "          FInvoiceAmount,FInvoiceAmountFor,FUnReceiveAmountFor,FHookInterID,FHookStatus)",
         "   Select '0',@FInvoiceBillID,@FInvoiceBillNo,FROB,@FTranType,FDate,FSupplyID,1 As FSettleID,FCheckerID,"
         "FCheckDate,1 As FStatus,FManagerID,FDeptID,FBillerID,",
         "          1 As FCurrencyID,1 As FExchangeRate,FSaleStyle,Cast(Year(FDate) As varchar(4)) + '-' + "
         "Right(Cast(Month(FDate)+100 As Varchar(3)),2) As FYearPeriod,Year(FDate) As FYear,Month(FDate) "
         "As FPeriod,Convert(varchar(255),FExplanation) As FNote,FTranType As FSelTranType,",
         "          FEmpID,FDate As FPayDate,FDate As FFIncDate,1000002 As FClassTypeID,1 As FItemClassID,1 As "
         "FFromPos,",
         "          '' As FCompactNo,16394 As FHookerID,0 As FAcctID,0 As FVchInterID,0 As FYtdIntRate,0 As FBrID,",
         "          -1 As FSubSystemID,", "          @FInvoiceAmount,@FInvoiceAmount,@FInvoiceAmount,@FGroupNo,2",
         "   From ICStockBill Where FTranType=21 And FCheckerId<>0 And FInterID=" + id, ""});
    // The invoice rows are written once, with their prices, amounts and hook
    // figures, instead of inserted and then updated twice: the figures are
    // worked out from what the row stores (FAllAmount is the bill row's
    // FConsignAmount, of the same type; the tax-inclusive prices are stored
    // as computed, and the prices without tax are rounded to their columns'
    // places as the update did), so every column ends as the updates left it. A row of quantity 0 gets the price
    // 0: dividing by it would fail the bill at every run.
    // Each figure is worked out once a row, in the derived table (X), and
    // named from there by every column that holds it: the price with tax
    // is also the discounted price and the ground of the price without tax;
    // the amount without tax is that of the row and of its standard currency
    // and the ground of the tax; the hook amount fills four columns.
    const std::string taxPrice = "(Case When B.FQty=0 Then 0 Else B.FConsignAmount/B.FQty End)";
    const std::string auxTaxPrice = "(Case When B.FAuxQty=0 Then 0 Else B.FConsignAmount/B.FAuxQty End)";
    // The bill's entries that the invoice is written from, one invoice row
    // each with the entry's number (the invoice's key holds them apart). The
    // stock side of the hook group and the bill's hook status are taken from
    // these entries themselves rather than found again through the invoice's
    // rows by their source bill and entry.
    const auto invoiced = [&id](const std::string& a) {
        return a + "FTranType=21 And " + a + "FCheckerId<>0 And " + a + "FInterID=" + id;
    };
    add({"   --插入发票明细表（含单价、金额和勾稽数）",
         "   Insert Into ICSaleEntry(FBrNo,FInterID,FEntryID,FItemID,FAuxPropID,FUnitID,",
         "      FTaxRate,FDiscountRate,FTaxPrice,FQty,FAuxTaxPrice,FAuxQty,FAllAmount,FAmtDiscount,",
         "      "
         "FKFDate,FKFperiod,FPeriodDate,FBatchNo,FNote,FSourceBillNo,FSourceTranType,FSourceInterId,FSourceEntryID,",
         "      FPrice,FAuxPrice,FPriceDiscount,FAuxPriceDiscount,FAmount,FStdAmount,FTaxAmount,FStdTaxAmount,",
         "      FAmountincludetax,FStdAmountincludetax,FStdAmtDiscount,",
         "      FAllHookQty,FAllHookAmount,FCurrentHookQty,FCurrentHookAmount,FStdAllHookAmount,FStdCurrentHookAmount,"
         "FHookInterID,FHookStatus)",
         "   Select X.FBrNo,@FInvoiceBillID As FInterID,X.FEntryID,X.FItemID,X.FAuxPropID,X.FUnitID,",
         "      17 As FTaxRate,X.FDiscountRate,X.FTaxPrice,X.FQty,X.FAuxTaxPrice,X.FAuxQty,X.FConsignAmount,"
         "X.FDiscountAmount,",
         "      X.FKFDate,X.FKFperiod,X.FPeriodDate,X.FBatchNo,X.FNote,X.FBillNo As FSourceBillNo,X.FTranType As "
         "FSourceTranType,X.FInterID As FSourceInterId,X.FEntryID As FSourceEntryID,",
         "      Convert(decimal(28,10),X.FTaxPrice/1.17),              --基本单位不含税单价",
         "      Convert(decimal(28,10),X.FAuxTaxPrice/1.17),        --销售单位不含税单价",
         "      X.FTaxPrice,        --基本单位折后含税单价",
         "      X.FAuxTaxPrice,  --销售单位折后含税单价",
         "      X.FNetAmount,X.FNetAmount,                  --折后不含税金额(本位币)",
         "      X.FConsignAmount-X.FNetAmount,X.FConsignAmount-X.FNetAmount,  --税额(本位币)",
         "      X.FConsignAmount,X.FConsignAmount,X.FDiscountAmount,",
         "      X.FQty,X.FHookAmount,X.FQty,X.FHookAmount,X.FHookAmount,X.FHookAmount,@FGroupNo,2",
         "   From (Select A.FBrNo,A.FBillNo,A.FTranType,A.FInterID,B.FEntryID,B.FItemID,B.FAuxPropID,B.FUnitID,"
         "B.FDiscountRate,B.FQty,B.FAuxQty,",
         "         B.FConsignAmount,B.FDiscountAmount,B.FKFDate,B.FKFperiod,B.FPeriodDate,B.FBatchNo,B.FNote,",
         "         " + taxPrice + " As FTaxPrice," + auxTaxPrice + " As FAuxTaxPrice,",
         "         B.FConsignAmount/1.17 As FNetAmount,Convert(decimal(20,2),B.FConsignAmount/1.17) As FHookAmount",
         "      From ICStockBill            A",
         "      Inner Join ICStockBillEntry B On A.FInterID=B.FInterID",
         "      Where " + invoiced("A.") + ") X",
         ""});
    // The bill's year and month, sale style and purchase style once a group,
    // not worked out and checked again for every row: the invoice's head
    // holds the bill's sale style (written from it above).
    add({"   Declare @FHookYear   Int", "   Declare @FHookPeriod Int", "   Declare @FHookSaleStyle Int",
         "   Declare @FHookPOStyle Int",
         "   Select @FHookYear=Year(FDate),@FHookPeriod=Month(FDate),@FHookSaleStyle=IsNull(FSaleStyle,0),"
         "@FHookPOStyle=IsNull(FPOStyle,0) From ICStockBill Where FInterID=" + id,
         ""});
    add({"   --勾稽发票明细",
         "   Insert Into ICHookRelations(FGroupNo,FHookType,FBrNo,FIBTag,FIBInterID,FIBNo,FYear,FPeriod,FTranType,"
         "FEntryID,FHookQty,FItemID,FAuxPropID,FDate,FHookerID,FHookAmount,FCustID,FSaleStyle,FSupplyID,FPostyle)",
         "   Select @FGroupNo,1 As FHookType,A.FBrNo,0 As FIBTag,A.FInterID,A.FBillNo,A.FYear,A.FPeriod,A.FTranType,"
         "B.FEntryID,B.FQty,B.FItemID,B.FAuxPropID,A.FDate,16394 As FHookerID,",
         "       B.FStdAmount,A.FCustID,@FHookSaleStyle As FSaleStyle,0 As FSupplyID,0 As FPostyle ",
         "   From  ICSale           A", "   Inner Join ICSaleEntry B on A.FInterID=B.FInterID",
         "   Where A.FInterID=@FInvoiceBillID", ""});
    add({"   --勾稽销售单明细",
         "   Insert Into ICHookRelations(FGroupNo,FHookType,FBrNo,FIBTag,FIBInterID,FIBNo,FYear,FPeriod,FTranType,"
         "FEntryID,FHookQty,FItemID,FAuxPropID,FDate,FHookerID,FCustID,FSaleStyle,FSupplyID,FPostyle,FHookAmount)",
         "   Select @FGroupNo,1,A.FBrNo,1 As FIBTag,A.FInterID,A.FBillNo,@FHookYear As FYear,@FHookPeriod As "
         "FPeriod,A.FTranType,B.FEntryID,B.FQty,B.FItemID,B.FAuxPropID,A.FDate,16394 As FHookerID,",
         "       A.FSupplyID As FCustID,@FHookSaleStyle As FSaleStyle,0 As FSupplyID,@FHookPOStyle As FPostyle,0 As "
         "FHookAmount",
         "   From ICStockBill            A ", "   Inner Join ICStockBillEntry B On A.FInterID=B.FInterID",
         "   Where " + invoiced("A."), ""});
    // Every entry of the bill has its invoice row (same bill, same entry
    // number) once the invoice was written, so its invoiced quantity and
    // its hook figures are set together; without an invoice (a bill not
    // audited) only the invoiced quantity is.
    // Entries already written with these figures in this group (the POS
    // run writes them with the entries) are left as they are.
    // The bill's head takes its invoice and, when audited, its hook group in
    // one write.
    const std::string audited = "FTranType=21 And FCheckerId<>0";
    add({"   --更新销售单关联发票单ID，反写销售单勾稽主表",
         "   Update ICStockBill Set FRelateInvoiceID=@FInvoiceBillID,FChildren=1,FHookInterID=(Case When " + audited +
             " Then @FGroupNo Else FHookInterID End),FHookStatus=(Case When " + audited +
             " Then 2 Else FHookStatus End) Where FInterId=" + id,
         "", "   --更新销售单开票数量，反写销售单勾稽明细",
         "   If Exists(Select 1 From ICSaleEntry Where FInterID=@FInvoiceBillID)",
         "      Update ICStockBillEntry Set "
         "FAuxQtyInvoice=FAuxQty,FQtyInvoice=FQty,FAllHookQTY=FQty,FCurrentHookQTY=FQty,"
         "FAllHookAmount=FAmount,FCurrentHookAmount=FAmount,FHookInterID=@FGroupNo,FHookStatus=2 Where FInterId=" +
             id + " And (IsNull(FHookStatus,0)<>2 Or IsNull(FHookInterID,0)<>@FGroupNo)",
         "   Else", "      Update ICStockBillEntry Set FAuxQtyInvoice=FAuxQty,FQtyInvoice=FQty Where FInterId=" + id,
         "", "End"});
    return t;
}

}  // namespace QelBusinessExchange
