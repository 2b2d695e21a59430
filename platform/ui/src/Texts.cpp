/*
 * Keeps one replaceable translator and one failure wording for the program; without them uiText
 * uses the Chinese source text and failureWording the error's own description.
 */
#include "ui/Texts.h"

#include "vb/Strings.h"

namespace ui {
namespace {

TextTranslator& translator() {
    static TextTranslator t;
    return t;
}

FailureWording& wording() {
    static FailureWording w;
    return w;
}

}  // namespace

void setFailureWording(FailureWording w) { wording() = std::move(w); }

std::string failureWording(const automation::ErrorState& error) {
    return wording() ? wording()(error) : error.description;
}

void setTextTranslator(TextTranslator t) { translator() = std::move(t); }

std::string uiText(std::string_view chinese, std::initializer_list<std::string> values) {
    // Translation comes before filling, so the translator sees the pattern with its {} marks, not
    // the values.
    return vb::fillPlaceholders(translator() ? translator()(chinese) : std::string(chinese), values);
}

}  // namespace ui
