#pragma once

namespace schema {

// Registers the account set's stored procedures with the engine's procedure
// registry (once per process; later calls do nothing):
//
//   GetICBillNo         @BillType int, @BilliD varchar(30) OUTPUT
//                       next bill number of an inventory bill kind (t_BillNoRule, FSource 1)
//   GetICMaxNum         @TableName varchar(50), @FInterID int OUTPUT
//                       next internal id of a bill table (ICMaxNum)
//   sp_PeriodFromDate   @Date datetime, @Period int OUTPUT
//                       accounting period (t_PeriodDate) that holds the date
//   GetPeriodStartEnd   aYear int, aPeriod int, aPeriodStart datetime OUTPUT,
//                       aPeriodEnd datetime OUTPUT: first and last day of a period
//   sp_ObjectInUsed, sp_ObjectInUsed_Retail
//                       @ObjectType int, @ObjectID varchar(20); return value 1 when
//                       business data refer to the record, 0 when not (see ObjectUsage.h)
//
// and the member report procedures (MemberReportProcedures.h).
//
// Every procedure raises an error rather than answer when it cannot: an
// unknown bill kind, a date outside every period, an unknown object type.
void registerHostProcedures();

}  // namespace schema
