#include "ui/Texts.h"

#include "vb/Strings.h"

namespace ui {
namespace {

TextTranslator& translator() {
    static TextTranslator t;
    return t;
}

}  // namespace

void setTextTranslator(TextTranslator t) { translator() = std::move(t); }

std::string uiText(std::string_view chinese, std::initializer_list<std::string> values) {
    return vb::fillPlaceholders(translator() ? translator()(chinese) : std::string(chinese), values);
}

}  // namespace ui
