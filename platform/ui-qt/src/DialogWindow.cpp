/*
 * Builds one dialog of the runtime as a Qt window and turns what the user does into a single
 * answer. The constructor lays out either an embedded file dialog or a text with its buttons, and
 * an input line or a list where the kind asks for one. Clicks, keys and closing lead through
 * accept and reject, or directly, to answer, which hands the result over only while the runtime
 * still waits for this very record. After that answered_ is set and the window is hidden, not
 * closed.
 */
#include "DialogWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "DialogCaptions.h"
#include "QtLook.h"
#include "ui/Application.h"

namespace uiqt {

namespace {

QStyle::StandardPixmap iconOfStyle(const std::string& icon) {
    if (icon == "Critical") return QStyle::SP_MessageBoxCritical;
    if (icon == "Question") return QStyle::SP_MessageBoxQuestion;
    if (icon == "Exclamation") return QStyle::SP_MessageBoxWarning;
    return QStyle::SP_MessageBoxInformation;
}

// The width a message is shown in: its longest line whole where it fits a
// box of a readable width; a longer one broken into lines of even length,
// so that no line holds a word or a character or two alone ("礼品兑/换？").
int messageWidth(const QFontMetrics& metrics, const QString& text) {
    constexpr int Widest = 440;
    int longest = 0;
    for (const QString& line : text.split(u'\n')) longest = std::max(longest, metrics.horizontalAdvance(line));
    const int slack = 2 * metrics.averageCharWidth();
    if (longest + slack <= Widest) return longest + slack;
    // Rounded up: a longest line of 1000 pixels gives (1000 + 439) / 440 = 3 lines, and with a
    // slack of 14 a width of 334 + 28 = 362. The slack is room for words that do not end exactly
    // at the even break.
    const int lines = (longest + Widest - 1) / Widest;
    return std::min(Widest, (longest + lines - 1) / lines + 2 * slack);
}

// "Excel (*.xls)|*.xls|All (*.*)|*.*" as Qt's "Excel (*.xls);;All (*.*)".
QString fileFilterOf(const std::string& filter) {
    QStringList parts = qtText(filter).split(u'|');
    QStringList out;
    // Labels and patterns come in pairs; a label left over at the end without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // "Excel|*.xls;*.xlsx" becomes "Excel (*.xls *.xlsx)", since Qt parts the patterns with
        // spaces. A label with a parenthesis of its own is taken as it is, and this second part
        // goes unused.
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // Qt reads the patterns from the parentheses of the label.
        out << (parts[i].contains(u'(') ? parts[i] : parts[i] + " (" + patterns + ")");
    }
    return out.join(";;");
}

}  // namespace

DialogWindow::DialogWindow(const ui::DialogRequest& request, size_t record) : request_(request), record_(record) {
    setObjectName("uiqtDialog");
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(qtText(request.title.empty() ? ui::app().title() : request.title));
    setFont(fontOf(ui::StdFont()));
    auto* layout = new QVBoxLayout(this);

    if (request.kind == ui::DialogKind::OpenFile || request.kind == ui::DialogKind::SaveFile) {
        files_ = new QFileDialog(this, windowTitle(), qtText(request.initialDirectory), fileFilterOf(request.filter));
        // A QFileDialog is a window of its own by default; as a plain widget it can sit in this
        // dialog's layout. It has to be Qt's own dialog too, as the system's cannot be embedded.
        files_->setWindowFlags(Qt::Widget);
        files_->setOption(QFileDialog::DontUseNativeDialog);
        files_->setAcceptMode(request.kind == ui::DialogKind::SaveFile ? QFileDialog::AcceptSave
                                                                       : QFileDialog::AcceptOpen);
        files_->setFileMode(request.kind == ui::DialogKind::SaveFile ? QFileDialog::AnyFile
                                                                     : QFileDialog::ExistingFile);
        if (!request.defaultText.empty()) files_->selectFile(qtText(request.defaultText));
        const std::string& language = ui::app().language();
        files_->setLabelText(QFileDialog::LookIn, dialogCaption(DialogCaption::LookIn, language));
        files_->setLabelText(QFileDialog::FileName, dialogCaption(DialogCaption::FileName, language));
        files_->setLabelText(QFileDialog::FileType, dialogCaption(DialogCaption::FileType, language));
        files_->setLabelText(
            QFileDialog::Accept,
            dialogCaption(request.kind == ui::DialogKind::SaveFile ? DialogCaption::Save : DialogCaption::Open,
                          language));
        files_->setLabelText(QFileDialog::Reject, dialogCaption(DialogCaption::Cancel, language));
        layout->addWidget(files_);
        QObject::connect(files_, &QFileDialog::accepted, this, [this] {
            ui::DialogAnswer a;
            a.text = files_->selectedFiles().isEmpty() ? std::string() : utf8Of(files_->selectedFiles().front());
            answer(a);
        });
        QObject::connect(files_, &QFileDialog::rejected, this, [this] { reject(); });
        // The file dialog brings its own buttons, so the text and button box below are left out,
        // and input_ and choices_ stay null.
        return;
    }

    auto* top = new QHBoxLayout;
    if (request.kind == ui::DialogKind::MessageBox && !ui::messageBoxIcon(request.style).empty()) {
        auto* icon = new QLabel(this);
        icon->setObjectName("icon");
        icon->setPixmap(style()->standardIcon(iconOfStyle(ui::messageBoxIcon(request.style))).pixmap(32, 32));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    auto* text = new QLabel(qtText(request.text), this);
    text->setObjectName("text");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // The label inherits the font set on the dialog above, so its metrics are right only once that
    // is done.
    text->setMinimumWidth(messageWidth(text->fontMetrics(), text->text()));
    top->addWidget(text, 1);
    layout->addLayout(top);
    if (!request.detail.empty()) {
        auto* detail = new QLabel(qtText(request.detail), this);
        detail->setObjectName("detail");
        detail->setTextFormat(Qt::PlainText);
        detail->setWordWrap(true);
        layout->addWidget(detail);
    }

    auto* buttons = new QDialogButtonBox(this);
    auto addButton = [&](int code) {
        // An ActionRole button sets off neither accepted nor rejected of the button box, so each
        // one's click is connected by hand below.
        auto* b = buttons->addButton(answerCaption(code, ui::app().language()), QDialogButtonBox::ActionRole);
        b->setObjectName(QString::number(code));
        return b;
    };
    switch (request.kind) {
        case ui::DialogKind::MessageBox: {
            const int def = ui::messageBoxDefault(request.style);
            for (const auto& [name, code] : ui::messageBoxButtons(request.style)) {
                QPushButton* b = addButton(code);
                b->setObjectName(qtText(name));
                // The code is copied into the lambda, since the loop variable is gone by the time
                // of the click.
                QObject::connect(b, &QPushButton::clicked, this, [this, c = code] {
                    ui::DialogAnswer a;
                    a.button = c;
                    answer(a);
                });
                if (code == def) {
                    b->setDefault(true);
                    b->setFocus();
                }
            }
            break;
        }
        case ui::DialogKind::InputBox:
        case ui::DialogKind::Picker: {
            if (request.kind == ui::DialogKind::InputBox) {
                input_ = new QLineEdit(qtText(request.defaultText), this);
                input_->setObjectName("input");
                input_->selectAll();
                layout->addWidget(input_);
            } else {
                choices_ = new QListWidget(this);
                choices_->setObjectName("choices");
                choices_->setSelectionMode(request.multiSelect ? QAbstractItemView::MultiSelection
                                                               : QAbstractItemView::SingleSelection);
                for (const auto& c : request.choices) choices_->addItem(qtText(c));
                // With several rows to choose, a double-click must not end the choice, so it is
                // left to OK.
                if (!request.multiSelect)
                    QObject::connect(choices_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
                layout->addWidget(choices_);
            }
            QPushButton* ok = addButton(ui::vbOK);
            ok->setObjectName("OK");
            ok->setDefault(true);
            QObject::connect(ok, &QPushButton::clicked, this, [this] { accept(); });
            QPushButton* cancel = addButton(ui::vbCancel);
            cancel->setObjectName("Cancel");
            QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
            if (input_) input_->setFocus();
            break;
        }
        default: break;
    }
    layout->addWidget(buttons);
}

void DialogWindow::accept() {
    if (answered_) return;
    ui::DialogAnswer a;
    if (input_) a.text = utf8Of(input_->text());
    if (choices_) {
        for (int i = 0; i < choices_->count(); ++i)
            if (choices_->item(i)->isSelected()) a.picks.push_back(i);
        if (a.picks.empty()) return;  // OK without a row chooses nothing: the picker stays
        // The rows were gathered from the top down, so the text is that of the topmost pick, while
        // picks holds them all, counted from 0.
        a.text = request_.choices[static_cast<size_t>(a.picks.front())];
    }
    answer(a);
}

bool DialogWindow::answered() const {
    const auto& log = ui::app().dialogLog();
    // The bound is tested before the log is read, since a log the runtime has cleared may have too
    // few entries for record_.
    return answered_ || record_ >= log.size() || log[record_].answered;
}

void DialogWindow::answer(const ui::DialogAnswer& a) {
    if (answered_) return;
    ui::DialogRecord* open = ui::app().openDialog();
    // The open record must be this window's own entry in the log; otherwise the answer would go to
    // another dialog, as answerOpenDialog is not told which one is meant.
    if (!open || open != &ui::app().dialogLog()[record_]) return;  // the runtime no longer waits for it
    // Set before the runtime is told, so a second click or closing that arrives during the call is
    // dropped by the test above.
    answered_ = true;
    ui::app().answerOpenDialog(a);
    hide();
}

void DialogWindow::reject() {
    if (request_.kind == ui::DialogKind::MessageBox) {
        auto closing = ui::messageBoxClosedAnswer(request_.style);
        if (!closing) return;  // Yes/No must be answered
        ui::DialogAnswer a;
        a.button = *closing;
        answer(a);
        return;
    }
    ui::DialogAnswer a;
    a.button = ui::vbCancel;
    answer(a);
}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
    if (request_.kind == ui::DialogKind::MessageBox && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        for (QPushButton* b : findChildren<QPushButton*>()) {
            // For "是(&Y)" the mnemonic is Alt+Y, and key() takes off the Alt, leaving the Y to
            // compare with the bare key. With Ctrl or Alt held the key goes to QDialog as usual;
            // Shift does not matter.
            const QKeySequence key = QKeySequence::mnemonic(b->text());
            if (!key.isEmpty() && key[0].key() == e->key()) {
                b->click();
                return;
            }
        }
    QDialog::keyPressEvent(e);
}

void DialogWindow::closeEvent(QCloseEvent* e) {
    // Ignored so Qt does not close the window itself; reject then decides whether it is hidden or
    // stays.
    e->ignore();
    reject();
}

}  // namespace uiqt
