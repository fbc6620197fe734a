#include "platform/kit/user_input.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QValidator>

#include "platform/kit/grid_widget.h"
#include "platform/kit/text.h"
#include "platform/text/codepage.h"

namespace kit::detail {
namespace {

bool takesEnterNavigation(Kind k) {
    return k == Kind::TextBox || k == Kind::ComboBox || k == Kind::CheckBox;
}

bool canTakeFocus(const QWidget* w) {
    return w && w->isEnabled() && !w->isHidden() && w->focusPolicy() != Qt::NoFocus;
}

void lostFocus(Control& c) {
    if (!c.hasFocus) return;
    c.hasFocus = false;
    invokeIn(c.window, c.onLostFocus);
}

class ControlEvents : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override {
        Control* c = controlOf(object);
        if (!c) return false;
        switch (event->type()) {
            case QEvent::FocusIn:
                c->hasFocus = true;
                break;
            case QEvent::FocusOut: {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                    QWidget* now = QApplication::focusWidget();
                    if (controlOf(now) != c) lostFocus(*c);
                }
                break;
            }
            case QEvent::KeyPress:
                return keyPress(*c, static_cast<QKeyEvent*>(event));
            default:
                break;
        }
        return false;
    }

  private:
    static bool keyPress(Control& c, QKeyEvent* key) {
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers() == Qt::NoModifier) {
            if (c.onEnter) {
                invokeIn(c.window, c.onEnter);
                return true;
            }
            WindowRec* w = findWindow(c.window);
            if (w && w->enterMovesFocus && takesEnterNavigation(c.kind)) {
                focusNext(*w, c.widget);
                return true;
            }
            return false;
        }
        if (key->key() == Qt::Key_Space && c.kind == Kind::Grid && c.grid->checkColumn() >= 0) {
            if (c.grid->current() > 0) toggleCheckCell(c, c.grid->current());
            return true;
        }
        return false;
    }
};

ControlEvents& events() {
    static ControlEvents e;
    return e;
}

}  // namespace

void watchWidget(Control& c, QWidget* widget) {
    widget->setProperty("kitControl", QVariant::fromValue<void*>(&c));
    widget->installEventFilter(&events());
}

void moveFocus(WindowRec& w, Control* target) {
    if (!target || !canTakeFocus(target->widget)) return;
    Control* old = controlOf(w.widget->focusWidget());
    target->widget->setFocus(Qt::OtherFocusReason);
    // Without an active window Qt sends no focus events; do their work here.
    if (old && old != target) lostFocus(*old);
    target->hasFocus = true;
}

void focusNext(WindowRec& w, QWidget* from) {
    QWidget* next = from ? from->nextInFocusChain() : nullptr;
    while (next && next != from) {
        Control* c = controlOf(next);
        if (c && c->widget == next && canTakeFocus(next) && next->window() == w.widget.data()) {
            moveFocus(w, c);
            return;
        }
        next = next->nextInFocusChain();
    }
}

void saveControl(Control& c) {
    if (!c.field || !c.widget) return;
    switch (c.kind) {
        case Kind::CheckBox:
            c.field->writeLogical(static_cast<QCheckBox*>(c.widget.data())->isChecked());
            break;
        case Kind::TextBox: {
            const std::string text = fromQt(static_cast<QLineEdit*>(c.widget.data())->text());
            if (c.numeric) {
                std::string dotted = text;
                for (char& ch : dotted) {
                    if (ch == ',') ch = '.';
                }
                c.field->writeNumber(std::atof(dotted.c_str()));
            } else {
                c.field->writeText(text);
            }
            break;
        }
        default:
            break;
    }
}

void fireChange(Control& c) {
    if (c.saveOnChange) saveControl(c);
    invokeIn(c.window, c.onChange);
}

void toggleCheckCell(Control& c, int row) {
    const int col = c.grid->checkColumn();
    if (col < 0 || row < 1 || row > static_cast<int>(c.grid->rows().size())) return;
    const Text now(
        c.grid->rows().cell(static_cast<std::size_t>(row - 1), static_cast<std::size_t>(col)));
    const bool checked = !isTrueText(now);
    c.grid->setCellText(row - 1, col, checked ? ".T." : ".F.");
    if (c.onToggle) {
        const auto toggle = c.onToggle;
        invokeIn(c.window, [&] { toggle(row, col + 1, checked); });
    }
}

bool inputBlocked(const WindowRec& w) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != w.widget.data();
}

void userPress(Control& c) {
    WindowRec* w = findWindow(c.window);
    if (!w) return;
    if (c.kind == Kind::MenuItem) {
        if (!c.menuAction || !c.menuAction->isEnabled()) return;
        if (c.menuAction->isCheckable()) c.menuAction->setChecked(!c.menuAction->isChecked());
        invokeIn(c.window, c.onClick);
        return;
    }
    if (!c.widget || !c.widget->isEnabled()) return;
    moveFocus(*w, &c);
    if (!findWindow(c.window)) return;  // a focus-loss handler released the window
    switch (c.kind) {
        case Kind::CheckBox: {
            auto* box = static_cast<QCheckBox*>(c.widget.data());
            box->setChecked(!box->isChecked());
            fireChange(c);
            break;
        }
        default:
            invokeIn(c.window, c.onClick);
    }
}

bool userType(Control& c, const std::string& text) {
    WindowRec* w = findWindow(c.window);
    if (!w || !c.widget) return false;
    if (!c.widget->isEnabled()) return true;  // a person cannot type there
    const std::string typed = c.upperCase ? text::upper1251(text) : text;
    switch (c.kind) {
        case Kind::TextBox: {
            moveFocus(*w, &c);
            auto* edit = static_cast<QLineEdit*>(c.widget.data());
            QString kept = toQt(typed);
            // Typed key by key, a character the box refuses does not arrive.
            if (const QValidator* v = edit->validator()) {
                QString text;
                for (const QChar ch : kept) {
                    QString next = text + ch;
                    int pos = static_cast<int>(next.size());
                    if (v->validate(next, pos) != QValidator::Invalid) text = next;
                }
                kept = text;
            }
            edit->setText(kept);
            break;
        }
        case Kind::ComboBox:
            moveFocus(*w, &c);
            static_cast<QComboBox*>(c.widget.data())->setEditText(toQt(typed));
            break;
        case Kind::EditBox: {
            moveFocus(*w, &c);
            QString q = toQt(typed);
            q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            auto* edit = static_cast<QPlainTextEdit*>(c.widget.data());
            const QSignalBlocker block(edit);
            edit->setPlainText(q);
            break;
        }
        case Kind::CheckBox: {
            moveFocus(*w, &c);
            // Set, never toggled: a box already so takes no click.
            auto* box = static_cast<QCheckBox*>(c.widget.data());
            if (box->isChecked() == isTrueText(text)) return true;
            box->setChecked(isTrueText(text));
            break;
        }
        default:
            return false;
    }
    fireChange(c);
    return true;
}

bool userSelect(Control& c, int row) {
    WindowRec* w = findWindow(c.window);
    if (!w || !c.widget) return false;
    if (!c.widget->isEnabled()) return true;
    switch (c.kind) {
        case Kind::Grid: {
            if (row < 1 || row > static_cast<int>(c.grid->rows().size())) return false;
            moveFocus(*w, &c);
            const bool changed = c.grid->current() != row;
            c.grid->setCurrent(row);
            if (changed) invokeIn(c.window, c.onChange);
            return true;
        }
        case Kind::ListBox: {
            auto* list = static_cast<QListWidget*>(c.widget.data());
            if (row < 1 || row > list->count()) return false;
            moveFocus(*w, &c);
            const bool changed = selectedListRow(list) != row;
            {
                const QSignalBlocker block(list);
                list->setCurrentRow(row - 1);
            }
            if (changed) invokeIn(c.window, c.onChange);
            return true;
        }
        case Kind::ComboBox: {
            auto* combo = static_cast<QComboBox*>(c.widget.data());
            if (row < 1 || row > combo->count()) return false;
            moveFocus(*w, &c);
            combo->setCurrentIndex(row - 1);
            fireChange(c);
            return true;
        }
        default:
            return false;
    }
}

bool userDblClick(Control& c, int row) {
    if (c.kind != Kind::Grid && c.kind != Kind::ListBox) return false;
    if (!userSelect(c, row)) return false;
    if (!c.widget->isEnabled()) return true;
    if (!findWindow(c.window)) return true;
    if (c.kind == Kind::Grid && c.grid->checkColumn() >= 0) toggleCheckCell(c, row);
    invokeIn(c.window, c.onDblClick);
    return true;
}

bool userKey(WindowRec& w, const std::string& keys) {
    const QKeySequence seq =
        QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) return false;
    for (const HotKey& hk : w.hotKeys) {
        if (hk.sequence == seq) {
            invokeIn(w.name, hk.action);
            return true;
        }
    }
    const QKeyCombination combo = seq[0];
    QWidget* target = w.widget->focusWidget();
    if (!target) target = w.widget;
    const Qt::Key key = combo.key();
    QString text;
    if (key == Qt::Key_Space) {
        text = QStringLiteral(" ");
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        text = QStringLiteral("\r");
    } else if (key < 0x100 && combo.keyboardModifiers() == Qt::NoModifier) {
        text = QString(QChar(key)).toLower();
    }
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, combo.keyboardModifiers(), text);
    QApplication::sendEvent(target, &press);
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, key, combo.keyboardModifiers(), text);
        QApplication::sendEvent(guard, &release);
    }
    return true;
}

}  // namespace kit::detail
