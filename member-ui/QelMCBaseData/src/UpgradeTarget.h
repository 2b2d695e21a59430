#pragma once
// The target card type chosen in the upgrade dialog, shared by the upgrade
// window and its dialog (one per user-interface thread). An empty id means
// that no upgrade is to be made.
#include <string>

namespace QelMCBaseData {

struct UpgradeTarget {
    std::string typeId;
    std::string typeName;
};

UpgradeTarget& upgradeTarget();

}  // namespace QelMCBaseData
