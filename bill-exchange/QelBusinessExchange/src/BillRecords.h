#pragma once
// The records the two conversion runs carry from their queries to the bill
// writers. A sale bill's rows stay in the database: the run reads its POS
// tickets (one record per ticket and direction) and the writer takes each
// bill's rows straight from T_Pos_SaleList inside the bill's transaction.
#include <cstdint>
#include <string>
#include <vector>

namespace QelBusinessExchange {

// The entry behind every combo box item of the two forms.
struct IdNameEntry {
    int32_t FItemID = 0;
    std::string FName;
};

// The rows of one POS ticket in one direction, as the grouping sees them.
struct PosTicket {
    std::string FDate;    // business date of the ticket's first row, "yyyy-mm-dd"
    std::string FPosNo;   // POS terminal: the first two characters of the flow number
    std::string FFlowNo;  // the ticket
    int32_t FRows = 0;    // its rows in this direction
    int16_t FInOut = 1;   // -1 returns (sell way 'B'), 1 sales
    int32_t FBillIndex = 0;
};

struct SaleBillHead {
    std::string FBrNo = "0";
    int32_t FInterID = 0;
    int32_t FTranType = 21;
    std::string FSellWay;
    std::string FBillNo;
    std::string FDate;
    int16_t FROB = 1;
    int16_t FStatus = 1;
    int32_t FSupplyID = 0;
    int32_t FSaleStyle = 0;
    int32_t FCheckerID = 0;
    std::string FCheckDate;
    int32_t FDeptID = 0;
    int32_t FBillerID = 0;
    int32_t FEmpID = 0;
    std::string FExplanation;
};

// What every sale bill of a run carries from the form.
struct SaleBillChoices {
    int32_t customerId = 0;
    int32_t saleStyleId = 0;
    int32_t departmentId = 0;
    int32_t billerId = 0;
    int32_t salesmanId = 0;
};

struct GiftDetailRow {
    std::string FFlowID;  // the merged redemptions' FFlowID, joined by ","
    int32_t FBillIndex = 0;
    std::string FDate;
    int32_t FStockID = 0;
    int32_t FItemID = 0;
    int32_t FAuxPropID = 0;
    std::string FBatchNo;
    double FQty = 0;
    double FPrice = 0;
    int32_t FUnitID = 0;
    double FAuxQty = 0;
    double FAuxPrice = 0;
    double FAmount = 0;
    int32_t FSecUnitID = 0;
    double FSecQty = 0;
    double FSecCoefficient = 0;
    int32_t flowCount = 1;  // redemptions merged into the row
};

struct OtherOutBillHead {
    std::string FBrNo = "0";
    int32_t FInterID = 0;
    int32_t FTranType = 29;
    std::string FBillNo;
    std::string FDate;
    int16_t FROB = 1;
    int16_t FStatus = 1;
    int32_t FSupplyID = 0;
    int32_t FCheckerID = 16394;
    std::string FCheckDate;
    int32_t FDeptID = 0;
    int32_t FBillerID = 16394;
    int32_t FEmpID = 16394;
    std::string FUse = "积分换礼品自动生成其他出库单";
};

// The account set's super user, written where no user is chosen.
constexpr int32_t kSuperUser = 16394;
// A bill holds at most this many rows, unless one ticket alone is longer.
constexpr int32_t kBillRows = 500;

}  // namespace QelBusinessExchange
