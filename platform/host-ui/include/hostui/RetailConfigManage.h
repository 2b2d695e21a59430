#pragma once
// The retail configuration window ("QelRetailConfig.RetailConfigManage"),
// which lies outside the system. ShowRetailConfig shows the point-of-sale
// settings of the account set, read from the retail configuration store
// "QelMRetailConfig.RetailConfigMaintain", in a grid whose values can be
// changed; OK saves the changes through the store as one batch, Cancel
// leaves. Without the store it tells the user that the configuration is not
// available and returns.
#include "automation/ClassInfo.h"

namespace hostui {

class RetailConfigManage : public automation::Object {
public:
    // The configuration store this window needs.
    static constexpr const char* StoreProgId = "QelMRetailConfig.RetailConfigMaintain";
    static constexpr const char* NotAvailableText =
        "零售参数设置暂不可用：零售参数服务（QelMRetailConfig.RetailConfigMaintain）尚未安装。";

    const automation::ClassInfo& classInfo() const override;

    void showRetailConfig();
};

void registerRetailConfigManage();

}  // namespace hostui
