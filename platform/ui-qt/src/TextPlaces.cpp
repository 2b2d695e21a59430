/*
 * Converts places between the model's characters and Qt's UTF-16 units, in both directions. Two
 * things make them differ: a character outside the basic plane takes two units, and a line break
 * is CR LF in the model but one character in a several-line field. The mouse goes from field to
 * model through characterAt(), the caret and selection from model to field through
 * showSelection().
 */
#include "TextPlaces.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "QtLook.h"
#include "ui/EditBuffer.h"

namespace uiqt {

int charactersBefore(const QString& text, int units) {
    return static_cast<int>(QStringView(text).left(units).toUcs4().size());
}

int unitsBefore(const QString& text, int characters) {
    int units = 0;
    // A surrogate pair is one step of two units: with a pair after one plain letter, 2 characters
    // are 3 units. A count past the end stops at the text's length.
    for (int c = 0; c < characters && units < text.size(); ++c)
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return units;
}

std::optional<int> characterAt(QWidget& w, QPoint at) {
    if (auto* line = dynamic_cast<QLineEdit*>(&w)) return charactersBefore(line->text(), line->cursorPositionAt(at));
    // A several-line field takes the mouse in its viewport.
    if (auto* field = dynamic_cast<const QPlainTextEdit*>(w.parentWidget()); field && field->viewport() == &w) {
        const QString shown = field->toPlainText();
        const int units = field->cursorForPosition(at).position();
        // Each line break before the place is two characters in the model.
        return charactersBefore(shown, units) + static_cast<int>(QStringView(shown).left(units).count(u'\n'));
    }
    return std::nullopt;
}

void showSelection(QLineEdit& line, const ui::EditBuffer& edit) {
    const QString& t = line.text();
    const int caret = unitsBefore(t, edit.caret()), anchor = unitsBefore(t, edit.anchor());
    if (anchor == caret) {
        if (line.hasSelectedText()) line.deselect();
        if (line.cursorPosition() != caret) line.setCursorPosition(caret);
    } else if (line.cursorPosition() != caret || line.selectionStart() != std::min(anchor, caret) ||
               line.selectedText().size() != std::abs(caret - anchor)) {
        // A negative length selects backwards: anchor 5 and caret 2 give a length of -3 and leave
        // the cursor at 2.
        line.setSelection(anchor, caret - anchor);  // the caret ends at `caret`
    }
}

QString shownLines(const std::string& text) {
    return qtText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void showSelection(QPlainTextEdit& field, const ui::EditBuffer& edit) {
    const QString model = qtText(edit.text());
    // The place in the field of a character place in the model.
    auto shown = [&](int characters) {
        const int units = unitsBefore(model, characters);
        // A place between CR and LF has no pair before it yet, so it lands where the place after
        // LF does, at the start of the next line.
        return units - static_cast<int>(QStringView(model).left(units).count(u"\r\n"));
    };
    QTextCursor cursor = field.textCursor();
    // The document's count includes its closing paragraph mark, so the last valid position is one
    // less.
    const int end = field.document()->characterCount() - 1;
    cursor.setPosition(std::min(shown(edit.anchor()), end));
    cursor.setPosition(std::min(shown(edit.caret()), end), QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the field changes only when the cursor is set back.
    if (cursor.position() != field.textCursor().position() || cursor.anchor() != field.textCursor().anchor())
        field.setTextCursor(cursor);
}

}  // namespace uiqt
