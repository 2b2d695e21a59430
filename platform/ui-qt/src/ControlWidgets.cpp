#include "ControlWidgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <cmath>
#include <map>

#include "CaptionLabel.h"
#include "CellEditorBox.h"
#include "CellListBox.h"
#include "DatePickerBox.h"
#include "FocusRing.h"
#include "FrozenTableView.h"
#include "GridModels.h"
#include "InputToolBox.h"
#include "QtLook.h"
#include "SpanningHeader.h"
#include "StatusBarPanels.h"
#include "TextPlaces.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DataNavigator.h"
#include "ui/DateTimePicker.h"
#include "ui/EditBuffer.h"
#include "ui/Frame.h"
#include "ui/ImageList.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/LedgerGrid.h"
#include "ui/Line.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/Node.h"
#include "ui/NumericBox.h"
#include "ui/OptionButton.h"
#include "ui/PictureBox.h"
#include "ui/ProgressBar.h"
#include "ui/SSTab.h"
#include "ui/SpreadGrid.h"
#include "ui/StatusBar.h"
#include "ui/StdPicture.h"
#include "ui/TabItem.h"
#include "ui/TabStrip.h"
#include "ui/TextBox.h"
#include "ui/Tool.h"
#include "ui/Toolbar.h"
#include "ui/TreeView.h"

namespace uiqt {

namespace {

template <class T>
bool isKind(ui::Control& c) {
    return dynamic_cast<T*>(&c) != nullptr;
}

void setTextIfChanged(QLabel& l, const QString& t) {
    if (l.text() != t) l.setText(t);
}

Qt::Alignment horizontalOf(int vbAlignment) {
    return vbAlignment == 1 ? Qt::AlignRight : vbAlignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// Text boxes: the model owns text, caret and selection; the widget shows
// them (`edit` is the text being edited, when there is one).
void showEditState(QLineEdit& e, const std::string& text, const ui::EditBuffer* edit, bool focused) {
    QString t = qtText(text);
    if (e.text() != t) {
        e.setText(t);
        // Text set while the box has no focus shows from its start, not its tail.
        if (!focused) e.setCursorPosition(0);
    }
    if (focused && edit) showSelection(e, *edit);
}

QLineEdit* makeLineEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setFrame(true);
    e->setContextMenuPolicy(Qt::NoContextMenu);  // edits go through the model's keys
    return e;
}

// A grid or list as an item view over its model adapter.
template <class View = QTableView>
View* makeTableView(QWidget* parent, ControlTableModel* model) {
    auto* v = new View(parent);
    model->setParent(v);
    v->setModel(model);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);  // cell edits are the model's keys
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->setDefaultSectionSize(18);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);  // no per-row measuring of long lists
    v->horizontalHeader()->setHighlightSections(false);
    v->setWordWrap(false);
    new FocusRing(*v);
    return v;
}

void syncColumns(QTableView& v, ControlTableModel& m) {
    for (int c = 0; c < m.columnCount(); ++c) {
        int px = m.columnPixels(c);
        if (px >= 0 && v.columnWidth(c) != px) v.setColumnWidth(c, px);
    }
}

// The width a list's column needs for its title and the texts of the rows
// in sight: what an item view leaves its text is the cell less a margin
// each side (and an item's picture), and a table's grid line.
int widthForContents(QAbstractItemView& v, QHeaderView& header, int column) {
    const QAbstractItemModel& model = *v.model();
    const int margin = v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1;
    const QFontMetrics metrics(v.font());
    int need = header.sectionSizeHint(column);
    const int height = v.viewport()->height();
    const QModelIndex first = v.indexAt(QPoint(1, 1));
    for (int row = first.isValid() ? first.row() : model.rowCount(); row < model.rowCount(); ++row) {
        const QModelIndex cell = model.index(row, column);
        const QRect place = v.visualRect(cell);
        if (place.top() >= height) break;
        if (!place.isValid()) continue;  // a hidden row
        int width = metrics.horizontalAdvance(model.data(cell).toString()) + 2 * margin + 1;
        if (!model.data(cell, Qt::DecorationRole).isNull()) width += v.iconSize().width() + 4 * margin;
        need = std::max(need, width);
    }
    return need;
}

// A list's columns are as wide as the window gives them, and wider where
// the title or a text in sight needs more (a name, a user, a price kind):
// no text is cut.
template <class View>
void fitColumnsToContents(View& v, QHeaderView& header, ControlTableModel& m) {
    for (int c = 0; c < m.columnCount(); ++c) {
        const int px = m.columnPixels(c);
        if (px <= 0 || header.isSectionHidden(c)) continue;
        const int width = std::max(px, widthForContents(v, header, c));
        if (v.columnWidth(c) != width) v.setColumnWidth(c, width);
    }
}

void selectCell(QAbstractItemView& v, const QModelIndex& index, bool focused) {
    if (!index.isValid()) {
        // A list with the focus and no current row marks its first row in
        // sight as the focus's, unselected, as a list of the desktop does:
        // the person sees where the keys go.
        QModelIndex mark = focused ? v.indexAt(QPoint(1, 1)) : QModelIndex();
        if (mark.isValid()) mark = v.model()->index(mark.row(), 0);
        QItemSelectionModel& s = *v.selectionModel();
        if (s.hasSelection()) s.clearSelection();
        if (s.currentIndex() != mark) s.setCurrentIndex(mark, QItemSelectionModel::NoUpdate);
        return;
    }
    if (v.currentIndex() != index) v.setCurrentIndex(index);
}

// A spreadsheet grid's active cell is drawn as current only while the grid
// has the focus: drawn so while the focus is in a box beside it, it would
// tell the person that the keys go into the grid.
void showActiveCell(QAbstractItemView& v, const QModelIndex& index, bool focused) {
    QItemSelectionModel& s = *v.selectionModel();
    const auto marked = focused && index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear;
    if (s.currentIndex() != index) s.setCurrentIndex(index, marked);
    else if (s.isSelected(index) != (marked == QItemSelectionModel::ClearAndSelect)) s.select(index, marked);
}

ControlTableModel* modelOf(QAbstractItemView& v) { return dynamic_cast<ControlTableModel*>(v.model()); }

// A right-click handler (UserInputFilter::onRightClick) that runs `f` on
// the control as a user action, with the point in the widget's pixels.
template <class T, class F>
std::function<void(QPoint)> onControlAt(T& c, F f) {
    return [slot = onControl(c, f)](QPoint at) { slot(at); };
}

// The same for a list or grid: the row and column of the view's model under
// the point; off every row the control only takes the focus.
template <class T, class F>
std::function<void(QPoint)> onRightClickOf(T& c, QAbstractItemView& view, F f) {
    return onControlAt(c, [&view, f](T& control, QPoint at) {
        const QModelIndex i = view.indexAt(at);
        if (i.isValid()) f(control, i.row(), i.column());
        else control.userRightClick();
    });
}

// A drag handler (UserInputFilter::onDrag) for a list or grid: `f` runs on
// the control as a user action with the items of the view's model under
// the press and under the release, where these differ (the view's own click
// takes a release on the item pressed) and the press chose an item; a drag
// from no item only draws the control again as its model holds it.
template <class T, class F>
std::function<void(QPoint, QPoint)> onDragOf(T& c, QAbstractItemView& view, F f) {
    return [slot = onControl(c,
                             [&view, f](T& control, QPoint from, QPoint to) {
                                 const QModelIndex pressed = view.indexAt(from), released = view.indexAt(to);
                                 if (pressed.isValid()) f(control, pressed, released);
                             }),
            &view](QPoint from, QPoint to) {
        if (view.indexAt(from) != view.indexAt(to)) slot(from, to);
    };
}

// Where a list's row draws its check box, in its viewport's pixels.
QRect checkIndicatorOf(QTreeView& v, const QModelIndex& i) {
    QStyleOptionViewItem option;
    option.initFrom(&v);
    option.rect = v.visualRect(i);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = static_cast<Qt::CheckState>(i.data(Qt::CheckStateRole).toInt());
    return v.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &v);
}

// A click on a column title is the control's own header click, the same
// entry point as the script's (a ledger's sort notice, a list view's
// ColumnClick, a spreadsheet grid's Click(col, 0) and its sort).
template <class T, class F>
void clickHeadersInto(QHeaderView& header, T& control, F click) {
    QObject::connect(&header, &QHeaderView::sectionClicked, onControl(control, click));
}

// A line: drawn from (X1, Y1) to (X2, Y2) of its container.
class LineShape : public QWidget {
public:
    LineShape(QWidget* parent, ui::Line& l) : QWidget(parent), line_(l.weak_from_this()) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        auto keep = line_.lock();
        auto* l = dynamic_cast<ui::Line*>(keep.get());
        if (!l) return;
        QPainter p(this);
        p.setPen(QPen(colorOfOle(l->getBorderColor()), std::max(1, l->getBorderWidth())));
        QPoint origin = geometry().topLeft();
        p.drawLine(QPoint(pixelsOfTwips(l->getX1()), pixelsOfTwips(l->getY1())) - origin,
                   QPoint(pixelsOfTwips(l->getX2()), pixelsOfTwips(l->getY2())) - origin);
    }

private:
    std::weak_ptr<automation::Object> line_;
};

// A tab container: the tab bar across its top; the controls of its pages
// are children of the container itself, placed as the form places them.
class TabPagesWidget : public QWidget {
public:
    explicit TabPagesWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {
        bar->setDrawBase(true);
        bar->setExpanding(false);
        // The focus is the tab bar's, which draws it on the current tab.
        setFocusProxy(bar);
    }
    QTabBar* bar;
};

// The rows. -------------------------------------------------------------

// Whether a control fills its place with its own back colour: not where that
// colour is its ground's (its frame's, its page's or picture's, its form's),
// so that the ground as the style draws it (a frame's inside lighter) shows
// round its text, with no patch of the form's colour.
bool fillsItsGround(const ui::Control& c) {
    const ui::Control* ground = c.container() ? c.container() : c.form();
    return !ground || ground->backColor() != c.backColor();
}

QWidget* createLabel(ui::Control&, QWidget* parent) { return new CaptionLabel(parent); }
void syncLabel(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::Label&>(c);
    auto& l = static_cast<QLabel&>(w);
    setTextIfChanged(l, withoutAccessKeys(m.caption()));
    l.setAlignment(horizontalOf(m.alignment()) | Qt::AlignTop);
    l.setWordWrap(m.wordWrap());
    l.setAutoFillBackground(m.backStyle() != 0 && fillsItsGround(m));
}

QWidget* createButton(ui::Control&, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    return b;
}
void syncButton(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::CommandButton&>(c);
    auto& b = static_cast<QPushButton&>(w);
    if (b.text() != captionText(m.caption())) b.setText(captionText(m.caption()));
    b.setDefault(m.isDefault());
}

QWidget* createCheck(ui::Control&, QWidget* parent) {
    auto* b = new QCheckBox(parent);
    b->setTristate(true);
    return b;
}
void syncCheck(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::CheckBox&>(c);
    auto& b = static_cast<QCheckBox&>(w);
    if (b.text() != captionText(m.caption())) b.setText(captionText(m.caption()));
    auto state = m.value() == ui::vbChecked  ? Qt::Checked
                 : m.value() == ui::vbGrayed ? Qt::PartiallyChecked
                                             : Qt::Unchecked;
    if (b.checkState() != state) b.setCheckState(state);
}

QWidget* createOption(ui::Control&, QWidget* parent) {
    auto* b = new QRadioButton(parent);
    b->setAutoExclusive(false);  // the model clears the other options
    return b;
}
void syncOption(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::OptionButton&>(c);
    auto& b = static_cast<QRadioButton&>(w);
    if (b.text() != captionText(m.caption())) b.setText(captionText(m.caption()));
    if (b.isChecked() != m.value()) b.setChecked(m.value());
}

QWidget* createTextBox(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::TextBox&>(c);
    if (m.multiLine()) {
        auto* e = new QPlainTextEdit(parent);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        // Its viewport takes the mouse.
        UserInputFilter::instance().attach(*e->viewport(), m, ClickRoute::Focus);
        return e;
    }
    return makeLineEdit(parent);
}
void syncTextBox(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::TextBox&>(c);
    if (auto* e = dynamic_cast<QLineEdit*>(&w)) {
        e->setEchoMode(m.passwordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
        e->setAlignment(horizontalOf(m.alignment()) | Qt::AlignVCenter);
        showEditState(*e, m.text(), m.editedText(), m.hasFocus());
        return;
    }
    auto& e = static_cast<QPlainTextEdit&>(w);
    const QString t = shownLines(m.text());
    if (e.toPlainText() != t) e.setPlainText(t);
    if (m.hasFocus()) showSelection(e, *m.editedText());
}

QWidget* createNumeric(ui::Control&, QWidget* parent) {
    auto* e = makeLineEdit(parent);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}
void syncNumeric(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::NumericBox&>(c);
    auto& e = static_cast<QLineEdit&>(w);
    showEditState(e, m.text(), m.editedText(), m.hasFocus());
    e.setReadOnly(m.locked());
}

QWidget* createInputTool(ui::Control& c, QWidget* parent) {
    return new InputToolBox(parent, static_cast<ui::InputTool&>(c));
}
void syncInputTool(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::InputTool&>(c);
    auto& box = static_cast<InputToolBox&>(w);
    box.syncParts(m);
    showEditState(box.edit(), m.shownText(), m.editedText(), m.hasFocus());
}

QWidget* createDatePicker(ui::Control& c, QWidget* parent) {
    return new DatePickerBox(parent, static_cast<ui::DateTimePicker&>(c));
}
void syncDatePicker(ui::Control& c, QWidget& w) {
    static_cast<DatePickerBox&>(w).sync(static_cast<ui::DateTimePicker&>(c));
}

QWidget* createCombo(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::ComboBox&>(c);
    auto* b = new QComboBox(parent);
    b->setEditable(m.style() != 2);
    b->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(b, &QComboBox::activated, onControl(m, [](ui::ComboBox& cb, int i) {
                         if (i >= 0 && i < cb.listCount()) cb.userSetValue(cb.list(i));
                     }));
    if (b->lineEdit()) {
        b->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        UserInputFilter::instance().attach(*b->lineEdit(), m, ClickRoute::Focus);
    }
    return b;
}
void syncCombo(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::ComboBox&>(c);
    auto& b = static_cast<QComboBox&>(w);
    bool same = b.count() == m.listCount();
    for (int i = 0; same && i < m.listCount(); ++i) same = b.itemText(i) == qtText(m.list(i));
    if (!same) {
        b.clear();
        for (const auto& item : m.items().items()) b.addItem(qtText(item.text));
    }
    if (b.currentIndex() != m.listIndex()) b.setCurrentIndex(m.listIndex());
    if (b.isEditable() && b.currentText() != qtText(m.text())) b.setEditText(qtText(m.text()));
    if (b.lineEdit() && m.hasFocus())
        if (const ui::EditBuffer* edit = m.editedText()) showSelection(*b.lineEdit(), *edit);
}

QWidget* createListBox(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::ListBox&>(c);
    auto* l = new QListWidget(parent);
    new FocusRing(*l);
    QObject::connect(l, &QListWidget::itemClicked, onControl(m, [](ui::ListBox& lb, QListWidgetItem* item) {
                         int row = item->listWidget()->row(item);
                         if (row >= 0 && row < lb.listCount()) lb.userSetValue(lb.list(row));
                     }));
    QObject::connect(l, &QListWidget::itemDoubleClicked,
                     onControl(m, [](ui::ListBox& lb, QListWidgetItem*) { lb.userDblClick(); }));
    UserInputFilter::instance().attach(*l->viewport(), m, ClickRoute::Native);
    // A drag chooses the item pressed, as its click does.
    UserInputFilter::instance().onDrag(*l->viewport(),
                                       onDragOf(m, *l, [](ui::ListBox& lb, const QModelIndex& i, const QModelIndex&) {
                                           if (i.row() < lb.listCount()) lb.userSetValue(lb.list(i.row()));
                                       }));
    return l;
}
void syncListBox(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::ListBox&>(c);
    auto& l = static_cast<QListWidget&>(w);
    bool same = l.count() == m.listCount();
    for (int i = 0; same && i < m.listCount(); ++i) same = l.item(i)->text() == qtText(m.list(i));
    if (!same) {
        l.clear();
        for (const auto& item : m.items().items()) l.addItem(qtText(item.text));
    }
    for (int i = 0; i < l.count(); ++i) {
        bool sel = m.multiSelect() ? m.selected(i) : i == m.listIndex();
        if (l.item(i)->isSelected() != sel) l.item(i)->setSelected(sel);
    }
    if (m.listIndex() >= 0 && l.currentRow() != m.listIndex())
        l.setCurrentRow(m.listIndex(), QItemSelectionModel::NoUpdate);
}

QWidget* createFrame(ui::Control&, QWidget* parent) { return new QGroupBox(parent); }
void syncFrame(ui::Control& c, QWidget& w) {
    auto& g = static_cast<QGroupBox&>(w);
    QString t = captionText(static_cast<ui::Frame&>(c).caption());
    if (g.title() != t) g.setTitle(t);
}

QWidget* createPicture(ui::Control&, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAutoFillBackground(true);
    return l;
}
void syncPicture(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::PictureBox&>(c);
    auto& l = static_cast<QLabel&>(w);
    auto picture = std::dynamic_pointer_cast<ui::StdPicture>(m.picture().isObject() ? m.picture().toObject() : nullptr);
    const QString key = picture ? qtText(picture->name()) + QString::number(picture->handle()) : QString();
    if (l.property("uiqtPicture").toString() != key) {
        l.setProperty("uiqtPicture", key);
        l.setPixmap(picture ? QPixmap::fromImage(imageOfPicture(*picture)) : QPixmap());
    }
    l.setAutoFillBackground(fillsItsGround(m));
    if (!picture) {
        QString text;
        for (const auto& line : m.printedLines()) text += (text.isEmpty() ? "" : "\n") + qtText(line);
        setTextIfChanged(l, text);
    }
}

QWidget* createLine(ui::Control& c, QWidget* parent) { return new LineShape(parent, static_cast<ui::Line&>(c)); }
void syncLine(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::Line&>(c);
    QRect r = QRect(QPoint(pixelsOfTwips(m.getX1()), pixelsOfTwips(m.getY1())),
                    QPoint(pixelsOfTwips(m.getX2()), pixelsOfTwips(m.getY2())))
                  .normalized()
                  .adjusted(0, 0, 1, 1);
    if (w.geometry() != r) w.setGeometry(r);
    w.update();
}

QWidget* createProgress(ui::Control&, QWidget* parent) {
    auto* p = new QProgressBar(parent);
    p->setRange(0, 1000);
    p->setTextVisible(false);
    return p;
}
void syncProgress(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::ProgressBar&>(c);
    double span = m.max() - m.min();
    int v = span > 0 ? static_cast<int>(std::lround((m.value() - m.min()) / span * 1000)) : 0;
    static_cast<QProgressBar&>(w).setValue(v);
}

QWidget* createSSTab(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::SSTab&>(c);
    auto* t = new TabPagesWidget(parent);
    QObject::connect(t->bar, &QTabBar::tabBarClicked, onControl(m, [](ui::SSTab& s, int i) {
                         if (i >= 0) s.userChooseTab(i);
                     }));
    UserInputFilter::instance().attach(*t->bar, m, ClickRoute::Native);
    return t;
}
void syncSSTab(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::SSTab&>(c);
    auto* bar = static_cast<TabPagesWidget&>(w).bar;
    while (bar->count() > m.tabs()) bar->removeTab(bar->count() - 1);
    while (bar->count() < m.tabs()) bar->addTab(QString());
    for (int i = 0; i < m.tabs(); ++i) {
        if (bar->tabText(i) != captionText(m.tabCaption(i))) bar->setTabText(i, captionText(m.tabCaption(i)));
        bar->setTabEnabled(i, m.tabEnabled(i));
        bar->setTabVisible(i, m.tabVisible(i));
    }
    if (bar->currentIndex() != m.tab()) bar->setCurrentIndex(m.tab());
    bar->setGeometry(0, 0, w.width(), bar->sizeHint().height());
    bar->lower();
}

QWidget* createTabStrip(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::TabStrip&>(c);
    auto* bar = new QTabBar(parent);
    bar->setExpanding(false);
    QObject::connect(bar, &QTabBar::tabBarClicked, onControl(m, [](ui::TabStrip& s, int i) {
                         if (i >= 0) s.userSetValue(std::to_string(i + 1));
                     }));
    return bar;
}
void syncTabStrip(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::TabStrip&>(c);
    auto& bar = static_cast<QTabBar&>(w);
    while (bar.count() > m.tabCount()) bar.removeTab(bar.count() - 1);
    while (bar.count() < m.tabCount()) bar.addTab(QString());
    for (int i = 0; i < m.tabCount(); ++i) {
        QString t = captionText(m.tab(automation::Variant(i + 1)).caption);
        if (bar.tabText(i) != t) bar.setTabText(i, t);
    }
    if (m.selectedIndex() > 0 && bar.currentIndex() != m.selectedIndex() - 1)
        bar.setCurrentIndex(m.selectedIndex() - 1);
}

QWidget* createSpreadGrid(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::SpreadGrid&>(c);
    auto* model = new SpreadGridModel(m);
    auto* v = makeTableView<FrozenTableView>(parent, model);
    // A title joined over the columns after it (a lookup button's) is drawn once across them.
    auto* titles = new SpanningHeader(v);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    v->setHorizontalHeader(titles);
    // The view and each of its frozen panes take clicks alike.
    auto wire = [&m, model](QTableView& view) {
        QObject::connect(&view, &QTableView::clicked, onControl(m, [model](ui::SpreadGrid& g, const QModelIndex& i) {
            int col = model->cellColumn(i.column()), row = model->cellRow(i.row());
            if (g.cellType(col, row) == ui::SpreadGrid::CellCheck && g.userClickCell(col, row))
                g.userCheckCell(col, row);
            else g.userClickCell(col, row);
        }));
        QObject::connect(&view, &QTableView::doubleClicked,
                         onControl(m, [model](ui::SpreadGrid& g, const QModelIndex& i) {
                             g.userDblClickCell(model->cellColumn(i.column()), model->cellRow(i.row()));
                         }));
        clickHeadersInto(*view.horizontalHeader(), m,
                         [model](ui::SpreadGrid& g, int section) { g.userClickHeader(model->cellColumn(section)); });
        UserInputFilter::instance().attach(*view.viewport(), m, ClickRoute::Native);
        UserInputFilter::instance().onRightClick(
            *view.viewport(), onRightClickOf(m, view, [model](ui::SpreadGrid& g, int row, int column) {
                g.userRightClickCell(model->cellColumn(column), model->cellRow(row));
            }));
        // A drag makes the cell pressed active, as its click does (a check
        // cell is not ticked: the button came up elsewhere).
        UserInputFilter::instance().onDrag(
            *view.viewport(), onDragOf(m, view, [model](ui::SpreadGrid& g, const QModelIndex& i, const QModelIndex&) {
                g.userClickCell(model->cellColumn(i.column()), model->cellRow(i.row()));
            }));
    };
    wire(*v);
    v->setPaneWiring(wire);
    new CellEditorBox(v, m);
    new CellListBox(v, m);
    // The grid's cells lie where the view draws them (scrolled into sight
    // first, as the view scrolls to its active cell): a list opened under
    // the cell being changed opens there.
    m.setCellPlaces([view = QPointer<FrozenTableView>(v), model](int col, int row) -> std::optional<ui::Rect> {
        if (!view || !model->alive()) return std::nullopt;
        int c = model->columnOfCell(col), r = model->rowOfCell(row);
        if (c < 0 || r >= model->rowCount()) {
            model->refresh();  // a row or column the view has not heard of yet
            c = model->columnOfCell(col);
            r = model->rowOfCell(row);
        }
        if (c < 0 || r < 0 || c >= model->columnCount() || r >= model->rowCount()) return std::nullopt;
        const QModelIndex cell = model->index(r, c);
        view->scrollTo(cell);
        const QRect place = view->cellRect(cell);
        if (place.isEmpty()) return std::nullopt;
        return ui::Rect{place.left(), place.top(), place.right() + 1, place.bottom() + 1};
    });
    return v;
}
void syncSpreadGrid(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::SpreadGrid&>(c);
    auto& v = static_cast<FrozenTableView&>(w);
    auto* model = modelOf(v);
    model->refresh();
    syncColumns(v, *model);
    v.verticalHeader()->setVisible(true);
    for (int row = 1; row <= std::min(m.maxRows(), 5000); ++row)
        if (v.isRowHidden(row - 1) != m.rowHidden(row)) v.setRowHidden(row - 1, m.rowHidden(row));
    int frozenCols = 0;
    for (int col = 1; col <= std::min(m.colsFrozen(), m.maxCols()); ++col)
        if (!m.colHidden(col)) ++frozenCols;
    v.setFrozen(frozenCols, std::min(m.rowsFrozen(), m.maxRows()));
    v.syncPanes();
    int col = model->columnOfCell(m.activeCol()), row = model->rowOfCell(m.activeRow());
    const QModelIndex active = col >= 0 && row >= 0 ? model->index(row, col) : QModelIndex();
    showActiveCell(v, active, m.hasFocus());
    const QRect activeRect = active.isValid() ? v.cellRect(active) & v.viewport()->geometry() : QRect();
    if (auto* editor = v.findChild<CellEditorBox*>(QString(), Qt::FindDirectChildrenOnly))
        editor->showEdit(m, activeRect);
    if (auto* list = v.findChild<CellListBox*>(QString(), Qt::FindDirectChildrenOnly)) list->showCell(m, activeRect);
}

QWidget* createLedgerGrid(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::LedgerGrid&>(c);
    auto* model = new LedgerGridModel(m);
    auto* v = makeTableView(parent, model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->verticalHeader()->setVisible(false);
    // Ctrl and a click add the row to the selection (the script's `pick`
    // with several rows), Shift and a click select the rows up to it.
    QObject::connect(v, &QTableView::clicked, onControl(m, [model](ui::LedgerGrid& g, const QModelIndex& i) {
                         const auto held = QGuiApplication::keyboardModifiers();
                         const int row = model->cellRow(i.row());
                         if (held & Qt::ShiftModifier) g.userPickRowsTo(row);
                         else g.userPickRow(row, (held & Qt::ControlModifier) != 0);
                     }));
    QObject::connect(v, &QTableView::doubleClicked, onControl(m, [model](ui::LedgerGrid& g, const QModelIndex& i) {
                         g.userDblClickRow(model->cellRow(i.row()));
                     }));
    clickHeadersInto(*v->horizontalHeader(), m, [](ui::LedgerGrid& g, int section) { g.userSort(section + 1); });
    UserInputFilter::instance().attach(*v->viewport(), m, ClickRoute::Native);
    UserInputFilter::instance().onRightClick(*v->viewport(),
                                             onRightClickOf(m, *v, [model](ui::LedgerGrid& g, int row, int col) {
                                                 g.userRightClickCell(model->cellRow(row), col + 1);
                                             }));
    // A drag picks the row pressed; where several rows may be selected,
    // with the rows up to the one released (the script's `pick` and `pickto`).
    UserInputFilter::instance().onDrag(
        *v->viewport(), onDragOf(m, *v, [model](ui::LedgerGrid& g, const QModelIndex& from, const QModelIndex& to) {
            g.userPickRow(model->cellRow(from.row()), false);
            if (g.multiSelect() && to.isValid() && to.row() != from.row()) g.userPickRowsTo(model->cellRow(to.row()));
        }));
    // Rows scrolled into sight widen the columns their texts need.
    QObject::connect(v->verticalScrollBar(), &QScrollBar::valueChanged, v,
                     [v, model] { fitColumnsToContents(*v, *v->horizontalHeader(), *model); });
    return v;
}
void syncLedgerGrid(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::LedgerGrid&>(c);
    auto& v = static_cast<QTableView&>(w);
    auto* model = modelOf(v);
    model->refresh();
    syncColumns(v, *model);
    for (int col = 0; col < model->columnCount(); ++col)
        if (v.isColumnHidden(col) != m.colHidden(col + 1)) v.setColumnHidden(col, m.colHidden(col + 1));
    fitColumnsToContents(v, *v.horizontalHeader(), *model);
    int row = model->rowOfCell(m.currentRow());
    selectCell(v, row >= 0 && row < model->rowCount() ? model->index(row, 0) : QModelIndex(), m.hasFocus());
    // Every row the grid holds selected is drawn so, not the current one alone.
    QItemSelection rows;
    const int lastColumn = model->columnCount() - 1;
    int runFrom = -1, runTo = -1;  // rows next to each other are one range
    auto endRun = [&] {
        if (runFrom >= 0) rows.select(model->index(runFrom, 0), model->index(runTo, lastColumn));
    };
    for (int selected : m.selectedRows()) {
        const int r = model->rowOfCell(selected);
        if (r < 0 || r >= model->rowCount()) continue;
        if (r != runTo + 1 || runFrom < 0) {
            endRun();
            runFrom = r;
        }
        runTo = r;
    }
    endRun();
    if (v.selectionModel()->selection() != rows) v.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

std::string listItemWhich(ui::ListView& l, int row) {
    const auto& item = *l.items()[static_cast<size_t>(row)];
    return item.key().empty() ? std::to_string(row + 1) : item.key();
}

QWidget* createListView(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::ListView&>(c);
    auto* model = new ListViewModel(m);
    auto* v = new QTreeView(parent);
    model->setParent(v);
    v->setModel(model);
    v->setRootIsDecorated(false);
    v->setUniformRowHeights(true);  // no measuring of every row of a long list
    new FocusRing(*v);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on a row's check box ticks it (the script's `check`), else picks the row.
    QObject::connect(v, &QTreeView::clicked, onControl(m, [v](ui::ListView& l, const QModelIndex& i) {
                         if (i.row() >= l.itemCount()) return;
                         const QPoint at = v->viewport()->mapFromGlobal(QCursor::pos());
                         if (l.checkboxes() && i.column() == 0 && checkIndicatorOf(*v, i).contains(at))
                             l.userCheck(listItemWhich(l, i.row()));
                         else l.userPick(listItemWhich(l, i.row()));
                     }));
    QObject::connect(v, &QTreeView::doubleClicked, onControl(m, [](ui::ListView& l, const QModelIndex& i) {
                         if (i.row() < l.itemCount()) l.userDblClickItem(listItemWhich(l, i.row()));
                     }));
    // A tree view's titles take no clicks unless told: a click on one is the list's ColumnClick.
    v->header()->setSectionsClickable(true);
    clickHeadersInto(*v->header(), m, [](ui::ListView& l, int section) { l.userClickColumn(section + 1); });
    UserInputFilter::instance().attach(*v->viewport(), m, ClickRoute::Native);
    UserInputFilter::instance().onRightClick(*v->viewport(),
                                             onRightClickOf(m, *v, [](ui::ListView& l, int row, int col) {
                                                 if (row < l.itemCount())
                                                     l.userRightClickCell(listItemWhich(l, row), col + 1);
                                             }));
    // A drag picks the row pressed (its check box is not ticked: the button came up elsewhere).
    UserInputFilter::instance().onDrag(*v->viewport(),
                                       onDragOf(m, *v, [](ui::ListView& l, const QModelIndex& i, const QModelIndex&) {
                                           if (i.row() < l.itemCount()) l.userPick(listItemWhich(l, i.row()));
                                       }));
    QObject::connect(v->verticalScrollBar(), &QScrollBar::valueChanged, v,
                     [v, model] { fitColumnsToContents(*v, *v->header(), *model); });
    return v;
}
void syncListView(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::ListView&>(c);
    auto& v = static_cast<QTreeView&>(w);
    auto* model = modelOf(v);
    model->refresh();
    for (int col = 0; col < model->columnCount(); ++col) {
        int px = model->columnPixels(col);
        if (px < 0) continue;
        // A column narrower than a pixel (a list's hidden column) is not
        // shown: the view would widen it to its least width.
        const bool hidden = px == 0;
        if (v.isColumnHidden(col) != hidden) v.setColumnHidden(col, hidden);
        if (!hidden && v.columnWidth(col) != px) v.setColumnWidth(col, px);
    }
    fitColumnsToContents(v, *v.header(), *model);
    ui::ListItem* selected = m.selectedItem();
    int row = selected ? m.indexOf(selected) - 1 : -1;
    selectCell(v, row >= 0 ? model->index(row, 0) : QModelIndex(), m.hasFocus());
    // Its row alone is drawn selected, whatever the view selected by itself under the mouse.
    if (row >= 0 && row < model->rowCount()) {
        const QItemSelection rowCells(model->index(row, 0), model->index(row, model->columnCount() - 1));
        if (v.selectionModel()->selection() != rowCells)
            v.selectionModel()->select(rowCells, QItemSelectionModel::ClearAndSelect);
    }
}

// The model's node an item of the tree's widget shows (by its 1-based
// index, whatever its key or text); nullptr when the tree changed under it.
ui::Node* nodeOfItem(ui::TreeView& tv, const QTreeWidgetItem* item) {
    const int index = item ? item->data(0, Qt::UserRole).toInt() : 0;
    return index >= 1 && index <= tv.nodeCount() ? &tv.node(automation::Variant(index)) : nullptr;
}

// Each way into a node goes through the tree's own road: a click picks it
// (NodeClick, as the script's `pick`), a double-click picks it and opens or
// closes it (`dblclick`), the arrow beside it opens or closes it (`expand`,
// `collapse`), the right button picks it.
QWidget* createTreeView(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::TreeView&>(c);
    auto* t = new QTreeWidget(parent);
    t->setHeaderHidden(true);
    t->setExpandsOnDoubleClick(false);
    new FocusRing(*t);
    QObject::connect(t, &QTreeWidget::itemClicked, onControl(m, [](ui::TreeView& tv, QTreeWidgetItem* item, int) {
                         if (ui::Node* n = nodeOfItem(tv, item)) tv.userPickNode(*n);
                     }));
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, onControl(m, [](ui::TreeView& tv, QTreeWidgetItem* item, int) {
                         if (ui::Node* n = nodeOfItem(tv, item)) tv.userDblClickNode(*n);
                     }));
    QObject::connect(t, &QTreeWidget::itemExpanded, onControl(m, [](ui::TreeView& tv, QTreeWidgetItem* item) {
                         if (ui::Node* n = nodeOfItem(tv, item); n && !n->expanded()) tv.userExpandNode(*n, true);
                     }));
    QObject::connect(t, &QTreeWidget::itemCollapsed, onControl(m, [](ui::TreeView& tv, QTreeWidgetItem* item) {
                         if (ui::Node* n = nodeOfItem(tv, item); n && n->expanded()) tv.userExpandNode(*n, false);
                     }));
    UserInputFilter::instance().attach(*t->viewport(), m, ClickRoute::Native);
    UserInputFilter::instance().onRightClick(*t->viewport(), onControlAt(m, [t](ui::TreeView& tv, QPoint at) {
        if (ui::Node* n = nodeOfItem(tv, t->itemAt(at))) tv.userRightClickNode(*n);
        else tv.userRightClick();
    }));
    // A drag picks the node pressed, as its click does.
    UserInputFilter::instance().onDrag(*t->viewport(),
                                       onDragOf(m, *t, [t](ui::TreeView& tv, const QModelIndex& i, const QModelIndex&) {
                                           const QRect place = t->visualRect(i);
                                           if (ui::Node* n = nodeOfItem(tv, t->itemAt(place.center())))
                                               tv.userPickNode(*n);
                                       }));
    return t;
}
void addTreeNodes(QTreeWidget& t, QTreeWidgetItem* parent, const std::vector<ui::Node*>& nodes, ui::TreeView& m,
                  const ui::Node* selected) {
    for (ui::Node* n : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&t);
        item->setText(0, qtText(n->text()));
        QIcon icon = iconOf(m.imageList(), n->image());
        QIcon selectedIcon = iconOf(m.imageList(), n->selectedImage());
        if (!icon.isNull() || !selectedIcon.isNull())
            item->setIcon(0, n == selected && !selectedIcon.isNull() ? selectedIcon : icon);
        // The 1-based index names the node whatever its key or text.
        item->setData(0, Qt::UserRole, QString::number(m.indexOf(n)));
        addTreeNodes(t, item, n->childNodes(), m, selected);
        item->setExpanded(n->expanded());
        if (n == selected) t.setCurrentItem(item);
    }
}
void syncTreeView(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::TreeView&>(c);
    auto& t = static_cast<QTreeWidget&>(w);
    // Trees are small: the whole tree again when anything differs.
    QString shape;
    std::function<void(const std::vector<ui::Node*>&)> walk = [&](const std::vector<ui::Node*>& nodes) {
        for (ui::Node* n : nodes) {
            shape += qtText(n->text()) + (n->expanded() ? u'+' : u'-') + (n == m.selectedItem() ? u'*' : u' ') +
                     qtText(n->image().toString()) + u'/' + qtText(n->selectedImage().toString()) + u'(';
            walk(n->childNodes());
            shape += u')';
        }
    };
    walk(m.roots());
    shape += QString::number(reinterpret_cast<quintptr>(m.imageList().get()));
    if (t.property("uiqtShape").toString() == shape) {
        // The same tree: its current node is the model's all the same,
        // whatever the widget did by itself under the mouse.
        QTreeWidgetItem* selected = nullptr;
        const QString index = m.selectedItem() ? QString::number(m.indexOf(m.selectedItem())) : QString();
        for (QTreeWidgetItemIterator it(&t); *it && !index.isEmpty() && !selected; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == index) selected = *it;
        if (t.currentItem() != selected || (selected && t.selectedItems() != QList<QTreeWidgetItem*>{selected})) {
            const QSignalBlocker quiet(t);
            t.setCurrentItem(selected);
            if (!selected) t.clearSelection();
        }
        return;
    }
    t.setProperty("uiqtShape", shape);
    // Drawn as the model holds it: no signal of the rebuilt items is the person's.
    const QSignalBlocker quiet(t);
    t.clear();
    addTreeNodes(t, nullptr, m.roots(), m, m.selectedItem());
}

QWidget* createStatusBar(ui::Control&, QWidget* parent) { return new StatusBarPanels(parent); }
void syncStatusBar(ui::Control& c, QWidget& w) {
    static_cast<StatusBarPanels&>(w).sync(static_cast<ui::StatusBar&>(c));
}

QWidget* createToolbar(ui::Control&, QWidget* parent) {
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addStretch(1);
    return bar;
}
void syncToolbar(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::Toolbar&>(c);
    auto* layout = static_cast<QHBoxLayout*>(w.layout());
    QString shape;
    for (const auto& t : m.tools().all())
        shape += qtText(t->getName()) + u'=' + qtText(t->getCaption()) + (t->getEnabled() ? u'1' : u'0') +
                 (t->getVisible() ? u'1' : u'0') + qtText(t->getImage().toString()) + u';';
    shape += QString::number(reinterpret_cast<quintptr>(m.imageList().get()));
    if (w.property("uiqtShape").toString() == shape) return;
    w.setProperty("uiqtShape", shape);
    while (layout->count() > 1) {
        auto* item = layout->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const auto& t : m.tools().all()) {
        auto* b = new QToolButton(&w);
        QIcon icon = iconOf(m.imageList(), t->getImage());
        if (icon.isNull()) {
            b->setText(captionText(t->getCaption().empty() ? t->getName() : t->getCaption()));
        } else {
            // The picture, with the caption under it where the tool has one.
            auto* list = static_cast<ui::ImageList*>(m.imageList().get());
            b->setIcon(icon);
            b->setIconSize(QSize(list->imageWidth, list->imageHeight));
            b->setText(captionText(t->getCaption()));
            b->setToolButtonStyle(t->getCaption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        }
        b->setToolTip(qtText(t->getToolTipText()));
        b->setEnabled(t->getEnabled());
        b->setVisible(t->getVisible());
        b->setObjectName(qtText(t->getName()));
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &QToolButton::clicked,
                         onControl(m, [name = t->getName()](ui::Toolbar& tb, bool) { tb.userClickTool(name); }));
        layout->insertWidget(at++, b);
    }
}

// A record navigator: its buttons to the first, the previous, the next and
// the last record round its caption, each the script's "nav" of its button
// (the buttons take no focus: the box being typed in keeps it).
QWidget* createNavigator(ui::Control& c, QWidget* parent) {
    auto& m = static_cast<ui::DataNavigator&>(c);
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct {
        const char* name;
        const char* shown;
        const char* verb;
    } buttons[] = {{"first", "|<", "first"},
                   {"previous", "<", "previous"},
                   {"", "", ""},
                   {"next", ">", "next"},
                   {"last", ">|", "last"}};
    for (const auto& b : buttons) {
        if (!*b.name) {
            auto* caption = new QLabel(bar);
            caption->setObjectName("caption");
            caption->setAlignment(Qt::AlignCenter);
            caption->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            layout->addWidget(caption, 1);
            continue;
        }
        auto* button = new QToolButton(bar);
        button->setObjectName(b.name);
        button->setText(QString::fromLatin1(b.shown));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        QObject::connect(
            button, &QToolButton::clicked,
            onControl(m, [verb = std::string(b.verb)](ui::DataNavigator& n, bool) { n.userSetValue(verb); }));
        layout->addWidget(button);
    }
    return bar;
}
void syncNavigator(ui::Control& c, QWidget& w) {
    auto& m = static_cast<ui::DataNavigator&>(c);
    if (auto* caption = w.findChild<QLabel*>("caption")) setTextIfChanged(*caption, qtText(m.caption()));
    const bool bound = m.recordset() != nullptr;
    for (QToolButton* b : w.findChildren<QToolButton*>())
        if (b->isEnabled() != bound) b->setEnabled(bound);
}

// Any other kind: its caption or value as text, a box when it takes the focus.
QWidget* createGeneric(ui::Control& c, QWidget* parent) {
    if (c.canTakeFocus()) return makeLineEdit(parent);
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::StyledPanel);
    return l;
}
void syncGeneric(ui::Control& c, QWidget& w) {
    QString t = qtText(c.valueText().empty() ? c.captionText() : c.valueText());
    if (auto* e = dynamic_cast<QLineEdit*>(&w)) {
        if (e->text() != t) e->setText(t);
    } else {
        setTextIfChanged(static_cast<QLabel&>(w), t);
    }
}

const ControlKind kControlKinds[] = {
    {"Label", isKind<ui::Label>, createLabel, syncLabel, ClickRoute::Press},
    {"CommandButton", isKind<ui::CommandButton>, createButton, syncButton, ClickRoute::Press},
    {"CheckBox", isKind<ui::CheckBox>, createCheck, syncCheck, ClickRoute::Press},
    {"OptionButton", isKind<ui::OptionButton>, createOption, syncOption, ClickRoute::Press},
    {"TextBox", isKind<ui::TextBox>, createTextBox, syncTextBox, ClickRoute::Focus},
    {"NumericBox", isKind<ui::NumericBox>, createNumeric, syncNumeric, ClickRoute::Focus},
    {"InputTool", isKind<ui::InputTool>, createInputTool, syncInputTool, ClickRoute::Focus},
    {"DTPicker", isKind<ui::DateTimePicker>, createDatePicker, syncDatePicker, ClickRoute::Focus},
    {"ComboBox", isKind<ui::ComboBox>, createCombo, syncCombo, ClickRoute::Native},
    {"ListBox", isKind<ui::ListBox>, createListBox, syncListBox, ClickRoute::Focus},
    {"Frame", isKind<ui::Frame>, createFrame, syncFrame, ClickRoute::Press},
    {"PictureBox", isKind<ui::PictureBox>, createPicture, syncPicture, ClickRoute::Press},
    {"Line", isKind<ui::Line>, createLine, syncLine, ClickRoute::None},
    {"ProgressBar", isKind<ui::ProgressBar>, createProgress, syncProgress, ClickRoute::None},
    {"SSTab", isKind<ui::SSTab>, createSSTab, syncSSTab, ClickRoute::Focus},
    {"TabStrip", isKind<ui::TabStrip>, createTabStrip, syncTabStrip, ClickRoute::Native},
    {"SpreadGrid", isKind<ui::SpreadGrid>, createSpreadGrid, syncSpreadGrid, ClickRoute::Focus},
    {"LedgerGrid", isKind<ui::LedgerGrid>, createLedgerGrid, syncLedgerGrid, ClickRoute::Focus},
    {"ListView", isKind<ui::ListView>, createListView, syncListView, ClickRoute::Focus},
    {"TreeView", isKind<ui::TreeView>, createTreeView, syncTreeView, ClickRoute::Focus},
    {"StatusBar", isKind<ui::StatusBar>, createStatusBar, syncStatusBar, ClickRoute::Press},
    {"Toolbar", isKind<ui::Toolbar>, createToolbar, syncToolbar, ClickRoute::None},
    {"Adodc", isKind<ui::DataNavigator>, createNavigator, syncNavigator, ClickRoute::None},
};

const ControlKind kGenericKind{"Control", [](ui::Control&) { return true; }, createGeneric, syncGeneric,
                               ClickRoute::Press};

}  // namespace

const ControlKind& kindOf(ui::Control& c) {
    for (const auto& k : kControlKinds)
        if (k.is(c)) return k;
    return kGenericKind;
}

QWidget* childHostOf(QWidget& w) { return &w; }

bool showsNothing(ui::Control& c) { return c.windowless(); }

std::optional<QString> expectedTextOf(ui::Control& c) {
    if (auto* l = dynamic_cast<ui::Label*>(&c)) return withoutAccessKeys(l->caption());
    if (isKind<ui::CommandButton>(c) || isKind<ui::CheckBox>(c) || isKind<ui::OptionButton>(c) || isKind<ui::Frame>(c))
        return captionText(c.captionText());
    // A line break of the text (CR LF) is drawn as one.
    if (auto* t = dynamic_cast<ui::TextBox*>(&c))
        return qtText(t->text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (auto* n = dynamic_cast<ui::NumericBox*>(&c)) return qtText(n->text());
    if (auto* i = dynamic_cast<ui::InputTool*>(&c)) return qtText(i->shownText());
    if (auto* d = dynamic_cast<ui::DateTimePicker*>(&c)) return qtText(d->shownText());
    if (auto* b = dynamic_cast<ui::ComboBox*>(&c)) return qtText(b->text());
    return std::nullopt;
}

QString shownTextOf(const QWidget& w) {
    if (auto* i = dynamic_cast<const InputToolBox*>(&w)) return i->edit().text();
    if (auto* d = dynamic_cast<const DatePickerBox*>(&w)) return d->edit().text();
    if (auto* l = dynamic_cast<const QLabel*>(&w)) return l->text();
    if (auto* b = dynamic_cast<const QAbstractButton*>(&w)) return b->text();
    if (auto* e = dynamic_cast<const QLineEdit*>(&w)) return e->text();
    if (auto* e = dynamic_cast<const QPlainTextEdit*>(&w)) return e->toPlainText();
    if (auto* g = dynamic_cast<const QGroupBox*>(&w)) return g->title();
    if (auto* c = dynamic_cast<const QComboBox*>(&w)) return c->currentText();
    return {};
}

}  // namespace uiqt
