/*
 * Holds the fixed table that turns a type number into its caption, button binding, opening right,
 * branch rule and window factories. Callers look a row up with baseDataType and call its factories
 * to get windows, so the table itself creates none.
 */
#include "BaseDataTypes.h"

#include "frmCashier.h"
#include "frmCashierEdit.h"
#include "frmCounter.h"
#include "frmCounterEdit.h"
#include "frmNonExchInCome.h"
#include "frmNonExchInComeEdit.h"
#include "frmPOSFun.h"
#include "frmPayMentType.h"
#include "frmPayMentTypeEdit.h"
#include "frmPos.h"
#include "frmPosEdit.h"
#include "frmShift.h"
#include "frmShopCompose.h"
#include "frmShopComposeEdit.h"
#include "frmShopEmployeer.h"
#include "frmShopEmployeerEdit.h"
#include "frmShoppeFee.h"
#include "frmShoppeFeeEdit.h"

namespace QelLSBaseData {

namespace {

// Wraps a window class as a factory; each call creates a new window, so no state carries over from
// an earlier opening.
template <class T>
std::shared_ptr<ui::Form> make() {
    return std::make_shared<T>();
}

// Rows are filled by position, so a new member of BaseDataType belongs at the end or every row
// shifts. Types 48 and 620 have no edit factory, and BaseDataEdit raises an error if asked to edit
// them. Rows that stop before the column names keep the empty defaults.
const std::vector<BaseDataType>& table() {
    static const std::vector<BaseDataType> rows = {
        {47, "POS机", ListBinding::Standard, {"cmdUnReg"}, 0, true, make<frmPos>, make<frmPosEdit>},
        {48, "班次", ListBinding::StandsAlone, {}, 32, false, make<frmShift>, nullptr},
        {49,
         "收银员",
         ListBinding::Cashier,
         {},
         0,
         true,
         make<frmCashier>,
         make<frmCashierEdit>,
         "FCashierNo",
         "FCashierName"},
        {620, "POS功能预设", ListBinding::FunctionKeys, {}, 32, true, make<frmPOSFun>, nullptr},
        {621, "柜台", ListBinding::Standard, {}, 0, false, make<frmCounter>, make<frmCounterEdit>},
        {622,
         "营业员",
         ListBinding::Standard,
         {"cmdDisable"},
         0,
         true,
         make<frmShopEmployeer>,
         make<frmShopEmployeerEdit>,
         "FSaleId",
         "FSaleName"},
        {623,
         "店组",
         ListBinding::Standard,
         {"cmdDisable"},
         0,
         false,
         make<frmShopCompose>,
         make<frmShopComposeEdit>,
         "FNumber",
         "FName"},
        {624, "前台付款方式", ListBinding::Standard, {}, 0, false, make<frmPayMentType>, make<frmPayMentTypeEdit>},
        {625,
         "前台非交易收入",
         ListBinding::Standard,
         {},
         0,
         false,
         make<frmNonExchInCome>,
         make<frmNonExchInComeEdit>},
        {626, "专柜费用", ListBinding::Standard, {}, 0, false, make<frmShoppeFee>, make<frmShoppeFeeEdit>},
    };
    return rows;
}

}  // namespace

// The pointer stays valid for the whole run, because the table is static and constant. For
// example, 621 gives the counter row and 1 gives nullptr, which callers must check.
const BaseDataType* baseDataType(int32_t type) {
    for (const auto& row : table())
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace QelLSBaseData
