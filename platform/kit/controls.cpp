#include "platform/kit/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyledItemDelegate>

#include "platform/kit/grid_widget.h"
#include "platform/kit/resources.h"
#include "platform/kit/text.h"
#include "platform/kit/user_input.h"
#include "platform/kit/window_registry.h"
#include "platform/text/codepage.h"

namespace kit {
namespace {

using detail::Control;
using detail::Kind;

constexpr int kDefaultHeight = 24;

void applyColors(QWidget* w, QPalette::ColorRole fg, const std::optional<Color>& color,
                 QPalette::ColorRole bg, const std::optional<Color>& background) {
    if (!color && !background) return;
    QPalette p = w->palette();
    if (color) p.setColor(fg, QColor(color->r, color->g, color->b));
    if (background) {
        p.setColor(bg, QColor(background->r, background->g, background->b));
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

// Upper-cases the typed text in place, keeping the cursor where it was.
void upperInPlace(QLineEdit* edit) {
    const QString text = edit->text();
    const QString upper = toQt(text::upper1251(fromQt(text)));
    if (upper == text) return;
    const int pos = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(pos);
}

// A label whose click runs its action.
class ClickLabel : public QLabel {
  public:
    explicit ClickLabel(QWidget* parent) : QLabel(parent) {}

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        Control* c = detail::controlOf(this);
        if (c && c->onClick) detail::userPress(*c);
    }
};

// The items of a masked combo box shown as the text is: one '*' a character.
class MaskedItems : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale&) const override {
        return QString(value.toString().size(), QLatin1Char('*'));
    }
};

// A new control record and its widget W(args..., client area of the window).
template <class W, class... Args>
std::pair<Control*, W*> create(const std::string& window, const std::string& name, Kind kind,
                               Args&&... args) {
    QWidget* parent = detail::window(window).widget->client();
    Control& c = detail::newControl(window, name, kind);
    auto* widget = new W(std::forward<Args>(args)..., parent);
    c.widget = widget;
    widget->setObjectName(QString::fromStdString(name));
    return {&c, widget};
}

// Font, position and the kit's event handling, then shown.
void place(Control& c, QWidget* widget, const std::optional<Font>& font, const Rect& rect,
           int defaultWidth, int defaultHeight) {
    detail::applyFont(widget, font);
    detail::applyGeometry(widget, rect, defaultWidth, defaultHeight);
    detail::watchWidget(c, widget);
    widget->show();
}

// Typing into a line edit: the upper-case style, then the change handlers.
void onTyping(Control* c, QLineEdit* edit, QObject* context) {
    QObject::connect(edit, &QLineEdit::textEdited, context, [c, edit] {
        if (c->upperCase) upperInPlace(edit);
        detail::fireChange(*c);
    });
}

}  // namespace

void addLabel(const std::string& window, const LabelSpec& spec) {
    auto [c, label] = create<ClickLabel>(window, spec.name, Kind::Label);
    c->onClick = spec.action;
    label->setText(toQt(spec.value));
    label->setAlignment(detail::qtAlign(spec.align));
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(toQt(spec.toolTip));
    if (spec.action) label->setCursor(Qt::PointingHandCursor);
    detail::applyFont(label, spec.font, spec.bold, spec.italic);
    applyColors(label, QPalette::WindowText, spec.color, QPalette::Window, spec.background);
    c->fitsText = spec.rect.width <= 0;
    place(*c, label, std::nullopt, spec.rect, c->fitsText ? label->sizeHint().width() : 120,
          kDefaultHeight);
}

void addButton(const std::string& window, const ButtonSpec& spec) {
    auto [c, button] = create<QPushButton>(window, spec.name, Kind::Button, toQt(spec.caption));
    c->onClick = spec.action;
    button->setToolTip(toQt(spec.toolTip));
    button->setAutoDefault(false);
    Control* cp = c;
    QObject::connect(button, &QPushButton::clicked, button, [cp] { detail::userPress(*cp); });
    place(*c, button, spec.font, spec.rect, 100, 28);
}

void addCheckBox(const std::string& window, const CheckBoxSpec& spec) {
    auto [c, box] = create<QCheckBox>(window, spec.name, Kind::CheckBox, toQt(spec.caption));
    c->onChange = spec.onChange;
    c->onLostFocus = spec.onLostFocus;
    c->field = spec.field;
    c->saveOnChange = spec.saveOnChange;
    box->setChecked(spec.field ? spec.field->readLogical() : spec.value);
    Control* cp = c;
    QObject::connect(box, &QCheckBox::clicked, box, [cp] { detail::fireChange(*cp); });
    place(*c, box, spec.font, spec.rect, 120, kDefaultHeight);
}

void addTextBox(const std::string& window, const TextBoxSpec& spec) {
    auto [c, edit] = create<QLineEdit>(window, spec.name, Kind::TextBox);
    c->onChange = spec.onChange;
    c->onLostFocus = spec.onLostFocus;
    c->onEnter = spec.onEnter;
    c->field = spec.field;
    c->saveOnChange = spec.saveOnChange;
    c->numeric = spec.numeric;
    c->upperCase = spec.upperCase;
    if (spec.maxLength > 0) edit->setMaxLength(spec.maxLength);
    edit->setAlignment(detail::qtAlign(spec.align));
    edit->setReadOnly(spec.readOnly);
    if (spec.password) edit->setEchoMode(QLineEdit::Password);
    if (spec.numeric) {
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(spec.digitsOnly ? QStringLiteral("[0-9]*")
                                               : QStringLiteral("[-+]?[0-9]*[.,]?[0-9]*")),
            edit));
    }
    Text value = spec.value;
    if (spec.field) {
        value = spec.numeric ? formatNumber(spec.field->readNumber()) : spec.field->readText();
    }
    edit->setText(toQt(value));
    applyColors(edit, QPalette::Text, spec.color, QPalette::Base, spec.background);
    onTyping(c, edit, edit);
    place(*c, edit, spec.font, spec.rect, 120, kDefaultHeight);
}

void addComboBox(const std::string& window, const ComboBoxSpec& spec) {
    auto [c, combo] = create<QComboBox>(window, spec.name, Kind::ComboBox);
    c->onChange = spec.onChange;
    c->onLostFocus = spec.onLostFocus;
    c->onEnter = spec.onEnter;
    c->upperCase = spec.upperCase;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    for (const Text& item : spec.items) combo->addItem(toQt(item));
    combo->setCurrentIndex(spec.selected > 0 ? spec.selected - 1 : -1);
    if (spec.selected <= 0) combo->setEditText(QString());
    if (spec.dropHeight > 0) combo->setMaxVisibleItems(std::max(1, spec.dropHeight / 20));
    QLineEdit* edit = combo->lineEdit();
    if (spec.masked) {
        edit->setEchoMode(QLineEdit::Password);
        combo->setItemDelegate(new MaskedItems(combo));
    }
    onTyping(c, edit, combo);
    Control* cp = c;
    QObject::connect(combo, &QComboBox::activated, combo, [cp] { detail::fireChange(*cp); });
    detail::watchWidget(*c, edit);
    place(*c, combo, spec.font, spec.rect, 120, kDefaultHeight);
}

void addEditBox(const std::string& window, const EditBoxSpec& spec) {
    auto [c, edit] = create<QPlainTextEdit>(window, spec.name, Kind::EditBox);
    c->onChange = spec.onChange;
    QString text = toQt(spec.value);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit->setPlainText(text);
    edit->setReadOnly(spec.readOnly);
    if (spec.noScrollBars) {
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    Control* cp = c;
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [cp, e = edit] {
        if (!e->signalsBlocked()) detail::fireChange(*cp);
    });
    place(*c, edit, spec.font, spec.rect, 200, 100);
}

void addListBox(const std::string& window, const ListBoxSpec& spec) {
    auto [c, list] = create<QListWidget>(window, spec.name, Kind::ListBox);
    c->onChange = spec.onChange;
    c->onDblClick = spec.onDblClick;
    c->onEnter = spec.onEnter;
    for (const Text& item : spec.items) list->addItem(toQt(item));
    if (spec.selected > 0 && spec.selected <= list->count()) list->setCurrentRow(spec.selected - 1);
    Control* cp = c;
    QObject::connect(list, &QListWidget::currentRowChanged, list, [cp, l = list] {
        if (!l->signalsBlocked()) detail::invokeIn(cp->window, cp->onChange);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [cp] { detail::invokeIn(cp->window, cp->onDblClick); });
    detail::watchWidget(*c, list->viewport());
    place(*c, list, spec.font, spec.rect, 200, 100);
}

void addGrid(const std::string& window, const GridSpec& spec) {
    auto [c, grid] = create<detail::GridWidget>(window, spec.name, Kind::Grid, spec.columns);
    c->grid = grid;
    c->onChange = spec.onChange;
    c->onDblClick = spec.onDblClick;
    c->onEnter = spec.onEnter;
    c->onToggle = spec.onToggle;
    grid->setRows(spec.rows);
    grid->setCurrent(spec.selected);
    if (spec.rowHeight > 0) grid->verticalHeader()->setDefaultSectionSize(spec.rowHeight);
    if (spec.headerHeight > 0) grid->horizontalHeader()->setFixedHeight(spec.headerHeight);
    grid->makeFooter(spec.footerHeight);
    if (spec.gridColor) {
        grid->setGridColor(QColor(spec.gridColor->r, spec.gridColor->g, spec.gridColor->b));
    }
    if (spec.wheelOneRow) {
        grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        grid->setWheelOneRow(true);
    }
    Control* cp = c;
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                     [cp, g = grid](const QModelIndex& now, const QModelIndex& before) {
                         if (!g->programmatic() && now.row() != before.row()) {
                             detail::invokeIn(cp->window, cp->onChange);
                         }
                     });
    QObject::connect(grid, &QAbstractItemView::doubleClicked, grid,
                     [cp](const QModelIndex& at) { detail::userDblClick(*cp, at.row() + 1); });
    place(*c, grid, spec.font, spec.rect, 300, 200);
}

void addImage(const std::string& window, const ImageSpec& spec) {
    auto [c, label] = create<QLabel>(window, spec.name, Kind::Image);
    c->imageFile = spec.file;
    label->setScaledContents(spec.stretch);
    QPixmap pixmap;
    const std::string file = resolveResource(spec.file);
    if (!file.empty() && pixmap.load(QString::fromStdString(file))) {
        label->setPixmap(pixmap);
    }
    place(*c, label, std::nullopt, spec.rect, pixmap.isNull() ? 100 : pixmap.width(),
          pixmap.isNull() ? 100 : pixmap.height());
}

void addProgressBar(const std::string& window, const ProgressBarSpec& spec) {
    auto [c, bar] = create<QProgressBar>(window, spec.name, Kind::ProgressBar);
    bar->setRange(spec.minimum, std::max(spec.minimum, spec.maximum));
    bar->setValue(std::clamp(spec.position, bar->minimum(), bar->maximum()));
    // The bar of the programs shows no percentage.
    bar->setTextVisible(false);
    bar->setToolTip(toQt(spec.toolTip));
    place(*c, bar, std::nullopt, spec.rect, 200, 17);
}

void addStatusBar(const std::string& window, const StatusBarSpec& spec) {
    auto [c, bar] = create<QStatusBar>(window, spec.name, Kind::StatusBar);
    bar->setSizeGripEnabled(false);
    bar->showMessage(toQt(spec.value));
    bar->setToolTip(toQt(spec.toolTip));
    place(*c, bar, spec.font, spec.rect, 200, 19);
}

void save(const std::string& window, const std::string& control) {
    detail::saveControl(detail::control(window, control));
}

void saveAll(const std::string& window) {
    for (auto& c : detail::window(window).controls) {
        if (c->field) detail::saveControl(*c);
    }
}

}  // namespace kit
