/*
 * Makes text fit for the terminal: arguments pass through shown before they are put into the
 * translated sentence, while the key itself is translated as it stands.
 */
#include "HostText.h"

#include <vector>

#include "ZarVBF/Language.h"
#include "ui/Printing.h"
#include "ui/VisibleText.h"
#include "vb/Strings.h"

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

// Counts display columns, not bytes: 物料 is six bytes in UTF-8 but four columns wide, so padding it
// to six adds two blanks.
std::string paddedTo(const std::string& text, int columns) {
    std::string cut = ui::clipToWidth(text, columns);
    int width = ui::displayWidth(cut);
    return width < columns ? cut + std::string(static_cast<size_t>(columns - width), ' ') : cut;
}

std::string tr(std::string_view key, std::initializer_list<std::string_view> args) {
    std::vector<std::string> values;
    values.reserve(args.size());
    for (std::string_view arg : args) values.push_back(shown(arg));
    return vb::fillPlaceholders(ZarVBF::translate(key), values);
}

}  // namespace retailhost
