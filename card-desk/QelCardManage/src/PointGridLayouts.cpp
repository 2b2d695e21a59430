/*
 * Holds the fixed column tables of the points window's three grids and hands out the one for a
 * page. The order of entries is the order of the columns, and the flags decide which cells take
 * input, which show and which are saved. Ids are carried in hidden columns beside the names the
 * clerk sees.
 */
#include "PointGridLayouts.h"

namespace QelCardManage {

namespace {

constexpr int kDate = 0, kEdit = 1, kInteger = 3, kNumber = 13;

// Only the points cell is unlocked. The points left are hidden but still go into the save rows.
constexpr PointGridColumn kPointsLayout[] = {
    {"卡号", "FCardId", kEdit, true, true, 2000, true},
    {"姓名", "FVipName", kEdit, true, true, 2000, true},
    {"积分奖励", "FVipNum", kNumber, false, true, 1200, true},
    {"卡状态", "FCardStatus", kEdit, true, true, 960, true},
    {"卡类别", "FCardType", kEdit, true, true, 1500, true},
    {"剩余积分", "cur_num", kNumber, true, false, 1200, true},
};

// The visible names of gift, card type and stock are not saved; the hidden ids FItemID, FCardType
// and FBranchID are. Code that changes a name must therefore set its id too, or the old one is
// saved.
constexpr PointGridColumn kGiftSetupLayout[] = {
    {"礼品编码", "FNumber", kEdit, false, true, 1200, false},
    {"主条码", "FBarCode", kEdit, true, true, 1440, false},
    {"品名", "FName", kEdit, true, true, 1500, false},
    {"单位", "FUnit", kEdit, true, true, 500, false},
    {"数量", "FItemNum", kInteger, false, true, 500, true},
    {"会员类别", "type_name", kEdit, false, true, 1500, false},
    {"对应积分", "FVipNum", kNumber, false, true, 1000, true},
    {"有效期始", "FBeginDate", kDate, false, true, 1200, true},
    {"有效期至", "FEndDate", kDate, false, true, 1200, true},
    {"对应仓库", "FStockName", kEdit, false, true, 1500, false},
    {"仓库ID", "FBranchID", kEdit, true, false, 100, true},
    {"仓库编码", "FBranchNo", kEdit, true, false, 100, true},
    {"商品ID", "FItemID", kEdit, false, false, 100, true},
    {"会员类别ID", "FCardType", kEdit, false, false, 100, true},
};

// Of the visible columns only the selection takes input; the unlocked ids are hidden. Three of the
// hidden columns have width 0, so their width is left alone. The quantity is a number cell here
// but an integer cell in the setup grid.
constexpr PointGridColumn kRedemptionLayout[] = {
    {"选择", "Sel", kEdit, false, true, 500, true},
    {"礼品编码", "FNumber", kEdit, true, true, 960, true},
    {"主条码", "FBarCode", kEdit, true, true, 1440, true},
    {"品名", "FName", kEdit, true, true, 960, true},
    {"单位", "FUnit", kEdit, true, true, 500, true},
    {"数量", "FItemNum", kNumber, true, true, 500, true},
    {"对应积分", "FVipNum", kNumber, true, true, 1000, true},
    {"仓库编码", "FBranchNo", kEdit, true, false, 1500, true},
    {"仓库ID", "FBranchID", kEdit, false, false, 100, true},
    {"对应仓库", "FStockName", kEdit, true, true, 1500, false},
    {"辅助属性", "FAuxPropName", kEdit, true, true, 1300, false},
    {"辅助属性ID", "FAuxPropID", kEdit, true, false, 0, true},
    {"辅助属性Num", "FAuxPropNum", kEdit, true, false, 0, false},
    {"是否可按辅助属性管理", "FIsAuxi", kNumber, true, false, 0, false},
    {"商品ID", "FItemID", kEdit, false, false, 100, true},
    {"单位数量积分", "PPoint", kNumber, true, false, 100, true},
};

}  // namespace

// The spans point at constants that live as long as the program, so a caller may keep them. An
// unknown page gives an empty span, over which a column loop does nothing.
std::span<const PointGridColumn> pointGridLayout(int page) {
    switch (page) {
        case 0: return kPointsLayout;
        case 1: return kGiftSetupLayout;
        case 2: return kRedemptionLayout;
        default: return {};
    }
}

}  // namespace QelCardManage
