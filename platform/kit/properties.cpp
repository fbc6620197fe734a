#include "platform/kit/properties.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <algorithm>
#include <charconv>

#include "platform/kit/error_handler.h"
#include "platform/kit/field_binding.h"
#include "platform/kit/grid_widget.h"
#include "platform/kit/resources.h"
#include "platform/kit/text.h"
#include "platform/kit/user_input.h"
#include "platform/kit/window_registry.h"

namespace kit {
namespace {

using detail::Control;
using detail::Kind;

template <class W>
W* as(Control& c) {
    return static_cast<W*>(c.widget.data());
}

[[noreturn]] void notApplicable(const Control& c, const char* what) {
    runtimeError(std::string(what) + " not available for control " + c.name + " of " + c.window);
}

Control& ctl(const std::string& window, const std::string& control) {
    Control& c = detail::control(window, control);
    if (c.kind != Kind::MenuItem && !c.widget)
        runtimeError("Control " + control + " of " + window + " not defined");
    return c;
}

detail::GridWidget& gridOf(Control& c) {
    if (c.kind != Kind::Grid) notApplicable(c, "Rows");
    return *c.grid;
}

void checkRow(Control& c, int row, int count) {
    if (row < 1 || row > count)
        runtimeError("Row " + std::to_string(row) + " out of range in " + c.name);
}

}  // namespace

bool controlExists(const std::string& window, const std::string& control) {
    detail::WindowRec* w = detail::findWindow(window);
    return w && detail::findControl(*w, control);
}

Text getValue(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    switch (c.kind) {
        case Kind::Label:
            return fromQt(as<QLabel>(c)->text());
        case Kind::Button:
            return fromQt(as<QPushButton>(c)->text());
        case Kind::CheckBox:
            return as<QCheckBox>(c)->isChecked() ? ".T." : ".F.";
        case Kind::TextBox:
            return fromQt(as<QLineEdit>(c)->text());
        case Kind::ComboBox:
            return fromQt(as<QComboBox>(c)->currentText());
        case Kind::EditBox: {
            QString text = as<QPlainTextEdit>(c)->toPlainText();
            text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            return fromQt(text);
        }
        case Kind::ListBox:
            return std::to_string(detail::selectedListRow(as<QListWidget>(c)));
        case Kind::Grid:
            return std::to_string(c.grid->current());
        case Kind::Image:
            return c.imageFile;
        case Kind::MenuItem:
            return fromQt(c.menuAction->text());
        case Kind::ProgressBar:
            return std::to_string(as<QProgressBar>(c)->value());
        case Kind::StatusBar:
            return fromQt(as<QStatusBar>(c)->currentMessage());
        case Kind::Custom:
            notApplicable(c, "Value");
    }
    return {};
}

void setValue(const std::string& window, const std::string& control, const Text& value) {
    Control& c = ctl(window, control);
    switch (c.kind) {
        case Kind::Label: {
            auto* label = as<QLabel>(c);
            label->setText(toQt(value));
            if (c.fitsText) label->resize(label->sizeHint().width(), label->height());
            return;
        }
        case Kind::Button:
            as<QPushButton>(c)->setText(toQt(value));
            return;
        case Kind::CheckBox:
            as<QCheckBox>(c)->setChecked(detail::isTrueText(value));
            return;
        case Kind::TextBox: {
            const QSignalBlocker block(c.widget);
            as<QLineEdit>(c)->setText(toQt(value));
            return;
        }
        case Kind::ComboBox: {
            const QSignalBlocker block(c.widget);
            as<QComboBox>(c)->setEditText(toQt(value));
            return;
        }
        case Kind::EditBox: {
            QString text = toQt(value);
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const QSignalBlocker block(c.widget);
            as<QPlainTextEdit>(c)->setPlainText(text);
            return;
        }
        case Kind::ListBox:
        case Kind::Grid:
            setCurrentRow(window, control, std::atoi(value.c_str()));
            return;
        case Kind::Image: {
            c.imageFile = value;
            QPixmap pixmap;
            const std::string file = resolveResource(value);
            if (!file.empty() && pixmap.load(QString::fromStdString(file))) {
                as<QLabel>(c)->setPixmap(pixmap);
            } else {
                as<QLabel>(c)->clear();
            }
            return;
        }
        case Kind::MenuItem:
            c.menuAction->setText(toQt(value));
            return;
        case Kind::ProgressBar: {
            auto* bar = as<QProgressBar>(c);
            long long position = 0;
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), position);
            if (ec != std::errc() || end != value.data() + value.size())
                runtimeError("Position '" + value + "' is not a number for " + c.name);
            bar->setValue(
                static_cast<int>(std::clamp<long long>(position, bar->minimum(), bar->maximum())));
            return;
        }
        case Kind::StatusBar:
            as<QStatusBar>(c)->showMessage(toQt(value));
            return;
        case Kind::Custom:
            notApplicable(c, "Value");
    }
}

double getNumber(const std::string& window, const std::string& control) {
    std::string v = getValue(window, control);
    for (char& ch : v) {
        if (ch == ',') ch = '.';
    }
    return std::atof(v.c_str());
}

void setNumber(const std::string& window, const std::string& control, double value) {
    setValue(window, control, formatNumber(value));
}

bool getChecked(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) return c.menuAction->isChecked();
    if (c.kind != Kind::CheckBox) notApplicable(c, "Checked");
    return as<QCheckBox>(c)->isChecked();
}

void setChecked(const std::string& window, const std::string& control, bool checked) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) {
        c.menuAction->setCheckable(true);
        c.menuAction->setChecked(checked);
        return;
    }
    if (c.kind != Kind::CheckBox) notApplicable(c, "Checked");
    as<QCheckBox>(c)->setChecked(checked);
}

// A check box's caption is its text; for a button, label or menu item the
// caption is the value.
Text getCaption(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::CheckBox) return fromQt(as<QCheckBox>(c)->text());
    if (c.kind != Kind::Button && c.kind != Kind::Label && c.kind != Kind::MenuItem) {
        notApplicable(c, "Caption");
    }
    return getValue(window, control);
}

void setCaption(const std::string& window, const std::string& control, const Text& caption) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::CheckBox) {
        as<QCheckBox>(c)->setText(toQt(caption));
        return;
    }
    if (c.kind != Kind::Button && c.kind != Kind::Label && c.kind != Kind::MenuItem) {
        notApplicable(c, "Caption");
    }
    setValue(window, control, caption);
}

bool isEnabled(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    return c.kind == Kind::MenuItem ? c.menuAction->isEnabled() : c.widget->isEnabled();
}

void setEnabled(const std::string& window, const std::string& control, bool enabled) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) {
        c.menuAction->setEnabled(enabled);
    } else {
        c.widget->setEnabled(enabled);
    }
}

bool isVisible(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    return c.kind == Kind::MenuItem ? c.menuAction->isVisible() : !c.widget->isHidden();
}

void setVisible(const std::string& window, const std::string& control, bool visible) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) {
        c.menuAction->setVisible(visible);
    } else {
        c.widget->setVisible(visible);
    }
}

void setFont(const std::string& window, const std::string& control, const Font& font) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) notApplicable(c, "Font");
    detail::applyFont(c.widget, font);
}

void setColor(const std::string& window, const std::string& control, const Color& color) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) notApplicable(c, "Color");
    QPalette p = c.widget->palette();
    const QColor q(color.r, color.g, color.b);
    p.setColor(QPalette::WindowText, q);
    p.setColor(QPalette::Text, q);
    p.setColor(QPalette::ButtonText, q);
    c.widget->setPalette(p);
}

void setBackground(const std::string& window, const std::string& control, const Color& color) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) notApplicable(c, "Background");
    QPalette p = c.widget->palette();
    const QColor q(color.r, color.g, color.b);
    p.setColor(QPalette::Window, q);
    p.setColor(QPalette::Base, q);
    c.widget->setAutoFillBackground(true);
    c.widget->setPalette(p);
}

void setToolTip(const std::string& window, const std::string& control, const Text& tip) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) {
        c.menuAction->setToolTip(toQt(tip));
    } else {
        c.widget->setToolTip(toQt(tip));
    }
}

Rect controlRect(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) notApplicable(c, "Position");
    const QRect r = c.widget->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void setControlRect(const std::string& window, const std::string& control, const Rect& rect) {
    Control& c = ctl(window, control);
    if (c.kind == Kind::MenuItem) notApplicable(c, "Position");
    const QRect r = c.widget->geometry();
    c.widget->setGeometry(rect.x, rect.y, rect.width > 0 ? rect.width : r.width(),
                          rect.height > 0 ? rect.height : r.height());
}

std::vector<Text> items(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    std::vector<Text> out;
    switch (c.kind) {
        case Kind::ComboBox:
            for (int i = 0; i < as<QComboBox>(c)->count(); ++i)
                out.push_back(fromQt(as<QComboBox>(c)->itemText(i)));
            return out;
        case Kind::ListBox:
            for (int i = 0; i < as<QListWidget>(c)->count(); ++i)
                out.push_back(fromQt(as<QListWidget>(c)->item(i)->text()));
            return out;
        case Kind::Grid:
            for (std::size_t r = 0; r < c.grid->rows().size(); ++r) {
                out.emplace_back(c.grid->columns().empty() ? std::string_view()
                                                           : c.grid->rows().cell(r, 0));
            }
            return out;
        default:
            notApplicable(c, "Items");
    }
}

void setItems(const std::string& window, const std::string& control,
              const std::vector<Text>& list) {
    Control& c = ctl(window, control);
    const QSignalBlocker block(c.widget);
    switch (c.kind) {
        case Kind::ComboBox: {
            auto* combo = as<QComboBox>(c);
            const QString shown = combo->currentText();
            combo->clear();
            for (const Text& item : list) combo->addItem(toQt(item));
            combo->setCurrentIndex(-1);
            combo->setEditText(shown);  // the displayed text stays until set
            return;
        }
        case Kind::ListBox: {
            auto* lb = as<QListWidget>(c);
            lb->clear();
            for (const Text& item : list) lb->addItem(toQt(item));
            return;
        }
        default:
            notApplicable(c, "Items");
    }
}

void addItem(const std::string& window, const std::string& control, const Text& item) {
    Control& c = ctl(window, control);
    const QSignalBlocker block(c.widget);
    switch (c.kind) {
        case Kind::ComboBox: {
            auto* combo = as<QComboBox>(c);
            const QString shown = combo->currentText();
            const int index = combo->currentIndex();
            combo->addItem(toQt(item));
            combo->setCurrentIndex(index);
            combo->setEditText(shown);
            return;
        }
        case Kind::ListBox:
            as<QListWidget>(c)->addItem(toQt(item));
            return;
        default:
            notApplicable(c, "Items");
    }
}

int rowCount(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    switch (c.kind) {
        case Kind::ComboBox:
            return as<QComboBox>(c)->count();
        case Kind::ListBox:
            return as<QListWidget>(c)->count();
        case Kind::Grid:
            return static_cast<int>(c.grid->rows().size());
        default:
            notApplicable(c, "Row count");
    }
}

int currentRow(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    switch (c.kind) {
        case Kind::ComboBox:
            return as<QComboBox>(c)->currentIndex() + 1;
        case Kind::ListBox:
            return detail::selectedListRow(as<QListWidget>(c));
        case Kind::Grid:
            return c.grid->current();
        default:
            notApplicable(c, "Current row");
    }
}

void setCurrentRow(const std::string& window, const std::string& control, int row) {
    Control& c = ctl(window, control);
    const int count = rowCount(window, control);
    if (row != 0) checkRow(c, row, count);
    switch (c.kind) {
        case Kind::ComboBox: {
            const QSignalBlocker block(c.widget);
            as<QComboBox>(c)->setCurrentIndex(row - 1);
            return;
        }
        case Kind::ListBox: {
            const QSignalBlocker block(c.widget);
            as<QListWidget>(c)->setCurrentRow(row - 1);
            return;
        }
        default:
            gridOf(c).setCurrent(row);
    }
}

void clearRows(const std::string& window, const std::string& control) {
    gridOf(ctl(window, control)).setRows(GridRows());
}

void addRow(const std::string& window, const std::string& control, const std::vector<Text>& cells) {
    gridOf(ctl(window, control)).appendRow(cells);
}

void setRows(const std::string& window, const std::string& control,
             const std::vector<std::vector<Text>>& rows) {
    gridOf(ctl(window, control)).setRows(rows);
}

void setRows(const std::string& window, const std::string& control, GridRows rows) {
    gridOf(ctl(window, control)).setRows(std::move(rows));
}

std::vector<Text> rowCells(const std::string& window, const std::string& control, int row) {
    Control& c = ctl(window, control);
    auto& g = gridOf(c);
    checkRow(c, row, static_cast<int>(g.rows().size()));
    return g.rows().row(static_cast<std::size_t>(row - 1));
}

Text cell(const std::string& window, const std::string& control, int row, int column) {
    const std::vector<Text> cells = rowCells(window, control, row);
    if (column < 1 || column > static_cast<int>(cells.size())) {
        runtimeError("Column " + std::to_string(column) + " out of range in " + control);
    }
    return cells[static_cast<std::size_t>(column - 1)];
}

void setCell(const std::string& window, const std::string& control, int row, int column,
             const Text& value) {
    Control& c = ctl(window, control);
    auto& g = gridOf(c);
    checkRow(c, row, static_cast<int>(g.rows().size()));
    if (column < 1 || column > static_cast<int>(g.columns().size())) {
        runtimeError("Column " + std::to_string(column) + " out of range in " + control);
    }
    g.setCellText(row - 1, column - 1, value);
}

void sortByColumn(const std::string& window, const std::string& control, int column,
                  bool ascending) {
    gridOf(ctl(window, control)).sortBy(column - 1, ascending);
}

int progressMaximum(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    if (c.kind != Kind::ProgressBar) notApplicable(c, "Maximum");
    return as<QProgressBar>(c)->maximum();
}

void setProgressMaximum(const std::string& window, const std::string& control, int maximum) {
    Control& c = ctl(window, control);
    if (c.kind != Kind::ProgressBar) notApplicable(c, "Maximum");
    auto* bar = as<QProgressBar>(c);
    const int position = bar->value();
    bar->setMaximum(std::max(bar->minimum(), maximum));
    // Qt resets a position that falls outside the new range; it comes down to
    // the maximum instead.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

void setFocus(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    detail::moveFocus(detail::window(window), &c);
}

std::string focusedControl(const std::string& window) {
    detail::WindowRec& w = detail::window(window);
    Control* c = detail::controlOf(w.widget->focusWidget());
    return c ? c->name : std::string();
}

void refresh(const std::string& window, const std::string& control) {
    Control& c = ctl(window, control);
    if (c.widget) c.widget->repaint();
}

}  // namespace kit
