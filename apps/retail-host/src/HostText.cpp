#include "HostText.h"

#include "ZarVBF/Language.h"
#include "ui/VisibleText.h"

namespace retailhost {

std::string shown(std::string_view text) { return ui::visibleText(text); }

std::string tr(std::string_view key, std::initializer_list<std::string_view> args) {
    std::string pattern = ZarVBF::translate(key);
    std::string out;
    auto next = args.begin();
    size_t from = 0;
    for (size_t at = pattern.find("{}"); at != std::string::npos; at = pattern.find("{}", from)) {
        out.append(pattern, from, at - from);
        if (next != args.end()) out += shown(*next++);
        from = at + 2;
    }
    out.append(pattern, from);
    return out;
}

}  // namespace retailhost
