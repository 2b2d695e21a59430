#pragma once
// Places in a box's text as the model counts them (characters) and as Qt
// counts them (UTF-16 units): where a mouse point falls in the text of a
// line or a text field, and the model's caret and selection shown in a line.
#include <QPoint>
#include <QString>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ui {
class EditBuffer;
}

namespace uiqt {

int charactersBefore(const QString& text, int units);
int unitsBefore(const QString& text, int characters);

// The character place (in the model's text) nearest `at` (the widget's
// coordinates) in a line or in a several-line text field's viewport;
// nothing for other widgets. A several-line field shows a line break that
// the model holds as CR LF.
std::optional<int> characterAt(QWidget& w, QPoint at);

// Shows the edit's caret and selection (the caret at its moving end) in
// `line`, whose text is the edit's.
void showSelection(QLineEdit& line, const ui::EditBuffer& edit);

// A several-line field's text as it shows the model's `text` (a line break
// that the model holds as CR LF is one character there), and the edit's
// caret and selection shown in it.
QString shownLines(const std::string& text);
void showSelection(QPlainTextEdit& field, const ui::EditBuffer& edit);

}  // namespace uiqt
