#include "QelMCardManage/SqlText.h"

namespace QelMCardManage {

std::string SqlString(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '\'';
    for (char c : value) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

}  // namespace QelMCardManage
