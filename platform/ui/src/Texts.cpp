#include "ui/Texts.h"

#include "vb/Strings.h"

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
    return vb::fillPlaceholders(translator() ? translator()(chinese) : std::string(chinese), values);
}

}  // namespace ui
