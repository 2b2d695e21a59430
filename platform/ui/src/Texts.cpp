#include "ui/Texts.h"

namespace ui {
namespace {

TextTranslator& translator() {
    static TextTranslator t;
    return t;
}

FailureCauses& failureCauses() {
    static FailureCauses c;
    return c;
}

}  // namespace

void setFailureCauses(FailureCauses c) { failureCauses() = std::move(c); }

std::optional<std::string> failureCause(const automation::ErrorState& error) {
    return failureCauses() ? failureCauses()(error) : std::nullopt;
}

void setTextTranslator(TextTranslator t) { translator() = std::move(t); }

std::string uiText(std::string_view chinese, std::initializer_list<std::string> values) {
    std::string text = translator() ? translator()(chinese) : std::string(chinese);
    size_t at = 0;
    for (const std::string& v : values) {
        at = text.find("{}", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, v);
        at += v.size();
    }
    return text;
}

}  // namespace ui
