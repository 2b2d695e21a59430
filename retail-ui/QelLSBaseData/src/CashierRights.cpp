/*
 * Describes the cashier rights in one ordered table and derives from it both the reading of a
 * stored rights string and the layout of the check boxes. The order of the table ties these
 * together: row i, string position i + 1 and box i all mean the same right.
 */
#include "CashierRights.h"

#include "ui/CheckBox.h"
#include "ui/FormLayout.h"

namespace QelLSBaseData {

const char* const RightGroupCaptions[3] = {"操作权限", "查询权限", "系统权限"};

const std::array<CashierRight, CashierRightCount>& cashierRights() {
    // Order is data here: moving or removing a row changes the meaning of every stored string from
    // that position on. 退货 is position 1 and 前台充值 position 31. To take a right off the windows,
    // set its shown flag to false and keep the row.
    static const std::array<CashierRight, CashierRightCount> rights = {{
        {"退货", OperationRights, true, "允许收银员在前台退货"},
        {"赠送", OperationRights, true, "允许使用普通赠送，赠送的商品不受任何限制"},
        {"单笔折扣", OperationRights, true, "收银员是否可以针对单笔打折"},
        {"整单折扣", OperationRights, true, "收银员是否可以针对整单打折"},
        {"现金支付", OperationRights, false, "允许收银员对于非交易性事项进行现金收支"},
        {"整单取消", OperationRights, true, "允许在结算前将当前录入的零售单取消"},
        {"收银对账", OperationRights, true, "允许收银员进行收银对账工作"},
        {"挂单", OperationRights, true, "允许收银员挂单"},
        {"单笔取消", OperationRights, true, "允许将当前零售单上的某笔记录取消"},
        {"交易议价", OperationRights, true, "允许收银员前台销售时更改商品销售单价，"},
        {"交易查询", QueryRights, true, "允许收银员查询交易情况"},
        {"开钱箱", OperationRights, true, "除收款时自动弹钱箱，是否可以通过命令弹钱箱"},
        {"参数设置", SystemRights, true, "允许收银员进行前台设置"},
        {"系统管理", SystemRights, true, "允许收银员操作前台系统管理功能"},
        {"上传商品信息", SystemRights, false, "允许收银员上传商品信息"},
        {"商品查询", QueryRights, true, "允许收银员查询商品信息"},
        {"更改交易仓库", OperationRights, false, "允许收银员更改商品的出库仓库，不使用默认仓库"},
        {"补打小票", OperationRights, true, "允许收银员调用补打小票功能"},
        {"减少数量", OperationRights, true, "允许收银员手工减少（改大不做控制）数量。"},
        {"换货", OperationRights, false, "允许前台收银员进行换货处理。"},
        {"冲减积分", OperationRights, true, "允许前台收银员冲减会员积分"},
        {"库存查询", QueryRights, true, "允许收银员查询本店库存情况"},
        {"会员查询", QueryRights, true, "允许收银员在前台查询会员资料"},
        {"前台要货", OperationRights, false, "允许收银员在前台做要货单据（只限托管型分部）"},
        {"前台收货", OperationRights, false, "允许收银员在前台做收货单据（只限托管型分部）"},
        {"销售汇总查询", QueryRights, true, "允许收银员查询销售信息（仅限POS分店）"},
        {"练习收银", OperationRights, true, ""},
        {"前台盘点", OperationRights, false, ""},
        {"抹零", OperationRights, true, ""},
        {"会员发卡", OperationRights, true, ""},
        {"前台充值", OperationRights, true, ""},
    }};
    return rights;
}

bool rightGranted(const std::string& grant, int n) {
    // For "101", positions 1 and 3 are granted, 2 is refused, and 4 lies past the end and is
    // refused too. The test for n >= 1 comes first, so 0 or a negative number never reaches the
    // unsigned index.
    return n >= 1 && static_cast<size_t>(n) <= grant.size() && grant[static_cast<size_t>(n - 1)] == '1';
}

// The boxes must come in table order, hidden rights included, or captions and groups no longer
// match. Each group scans the whole table, so rights of one group stand together although they are
// scattered in it. With perRow 4, the five shown query rights fill one row of four and one of one.
void layOutRights(ui::FormLayout& layout, const std::array<ui::Control*, 3>& headings,
                  const std::vector<ui::CheckBox*>& rights, int headingWidth, int perRow) {
    const auto& table = cashierRights();
    for (int g = 0; g < 3; ++g) {
        // A change of fields() starts a block of its own: the heading on its
        // row, the group's rights in columns under it.
        layout.fields(1).field(*headings[static_cast<size_t>(g)], headingWidth).fields(perRow);
        // Stops at the shorter of the two lists, so a short vector leaves out the last rights.
        for (size_t i = 0; i < rights.size() && i < table.size(); ++i)
            if (table[i].group == g && table[i].shown) layout.field(*rights[i]);
    }
}

}  // namespace QelLSBaseData
