#include "HostText.h"

#include "ZarVBF/Language.h"
#include "ui/Printing.h"
#include "ui/VisibleText.h"

namespace retailhost {

std::string shown(std::string_view text) { return ui::visibleText(text); }

std::string shownLines(std::string_view text) {
    std::string out;
    for (const char c : ui::visibleText(text, ui::LineBreaks::Keep)) {
        out += c;
        if (c == '\n') out += "    ";
    }
    return out;
}

std::string paddedTo(const std::string& text, int columns) {
    std::string cut = ui::clipToWidth(text, columns);
    int width = ui::displayWidth(cut);
    return width < columns ? cut + std::string(static_cast<size_t>(columns - width), ' ') : cut;
}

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
