#include "QelMCardManage/CardStatus.h"

namespace QelMCardManage {

std::string GetCardStatusName(int32_t status) {
    switch (status) {
        case 0: return "正常";
        case 1: return "失效";
        case 2: return "挂失";
        case 3: return "作废";
        case 9: return "未使用";
        default: return {};
    }
}

std::string sqlCardOutOfUse() { return "FCardStatus in ('1','2','3','4')"; }

}  // namespace QelMCardManage
