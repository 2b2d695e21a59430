/*
 * Supplies refusalText with the two things a storing layer does not know, the screen's language
 * and the column's caption. Both come from callbacks held in one process-wide place and are asked
 * anew for each message; a callback that is unset or throws is replaced by a fixed answer.
 */
#include "columnrules/ScreenWording.h"

#include "automation/ErrorTrap.h"
#include "columnrules/ColumnNotes.h"

namespace columnrules {

namespace {

struct ScreenLanguage {
    std::function<std::string()> language;
    std::function<std::string(std::string_view)> translate;
};

ScreenLanguage& screen() {
    static ScreenLanguage w;
    return w;
}

}  // namespace

void setScreenLanguage(std::function<std::string()> language,
                       std::function<std::string(std::string_view)> translateCaption) {
    screen() = ScreenLanguage{std::move(language), std::move(translateCaption)};
}

std::string screenLanguage() {
    const auto& w = screen();
    if (!w.language) return "chs";
    // A refusal must be told even where the language cannot be read (a
    // damaged settings file): in the words it is written in.
    try {
        // Passed on unchecked; filled words any unknown code in Simplified Chinese.
        return w.language();
    } catch (...) {
        automation::TrapError();
        return "chs";
    }
}

std::string columnCaption(std::string_view table, std::string_view column) {
    const ColumnNote* note = columnNote(table, column);
    // Columns without a note still get a message, under their database name.
    if (!note) return std::string(column);
    const auto& w = screen();
    if (!w.translate) return note->caption;
    try {
        return w.translate(note->caption);
    } catch (...) {
        automation::TrapError();
        // The untranslated caption may then stand inside an English sentence.
        return note->caption;
    }
}

std::string columnRefusalText(const Refusal& refusal, std::string_view table, std::string_view column) {
    return refusalText(refusal, columnCaption(table, column), screenLanguage());
}

}  // namespace columnrules
