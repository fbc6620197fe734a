#include "platform/kit/menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/kit/error_handler.h"
#include "platform/kit/text.h"
#include "platform/kit/user_input.h"
#include "platform/kit/window_registry.h"

namespace kit {

void setMainMenu(const std::string& window, const std::vector<MenuPopup>& popups) {
    detail::WindowRec& w = detail::window(window);
    auto* bar =
        w.widget->findChild<QMenuBar*>(QStringLiteral("kitMenuBar"), Qt::FindDirectChildrenOnly);
    if (bar) {
        // The old items go with the old bar.
        // The old items go with the old bar; their records stay, as a menu
        // action may be running now.
        static std::vector<std::unique_ptr<detail::Control>> retired;
        auto& cs = w.controls;
        auto keep = std::stable_partition(
            cs.begin(), cs.end(), [](auto& c) { return c->kind != detail::Kind::MenuItem; });
        for (auto it = keep; it != cs.end(); ++it) retired.push_back(std::move(*it));
        cs.erase(keep, cs.end());
        bar->hide();
        bar->setObjectName(QString());
        bar->deleteLater();
    }
    bar = new QMenuBar(w.widget);
    bar->setObjectName(QStringLiteral("kitMenuBar"));
    for (const MenuPopup& popup : popups) {
        QMenu* menu = bar->addMenu(toQt(popup.caption));
        for (const MenuItem& item : popup.items) {
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(toQt(item.caption));
            action->setEnabled(item.enabled);
            action->setCheckable(item.checkable);
            action->setChecked(item.checked);
            std::string name = item.name;
            if (name.empty()) name = "menu_" + std::to_string(w.controls.size());
            action->setObjectName(QString::fromStdString(name));
            detail::Control& c = detail::newControl(window, name, detail::Kind::MenuItem);
            c.menuAction = action;
            c.onClick = item.action;
            detail::Control* cp = &c;
            QObject::connect(action, &QAction::triggered, action, [cp] {
                // Qt has toggled a checkable item already.
                if (cp->menuAction && cp->menuAction->isCheckable()) {
                    cp->menuAction->setChecked(!cp->menuAction->isChecked());
                }
                detail::userPress(*cp);
            });
        }
    }
    w.widget->setMenuBar(bar);
}

namespace {

// Hot keys act before any control sees the key, as system-wide hot keys
// would: a focused text box does not take Ctrl+C for itself.
class HotKeyFilter : public QObject {
  public:
    using QObject::QObject;
    // Every object's events pass here, also those of Qt WebEngine's own
    // windows, whose type information the library keeps to itself: the
    // sanitizer's type check of a call cannot tell them and is left out.
    __attribute__((no_sanitize("vptr"))) bool eventFilter(QObject* object, QEvent* event) override {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if ((!override && event->type() != QEvent::KeyPress) || !object->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QWidget* top = static_cast<QWidget*>(object)->window();
        for (detail::WindowRec* w : detail::openWindows()) {
            if (w->widget.data() != top || !top->isActiveWindow()) continue;
            const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier,
                                          static_cast<Qt::Key>(key->key()));
            for (const detail::HotKey& hk : w->hotKeys) {
                if (hk.sequence[0] != pressed) continue;
                event->accept();
                if (!override && !key->isAutoRepeat()) detail::invokeIn(w->name, hk.action);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void addHotKey(const std::string& window, const std::string& keys, Action action) {
    // One filter for the process, owned by the application and gone with it.
    static const bool installed = [] {
        QCoreApplication* app = QCoreApplication::instance();
        app->installEventFilter(new HotKeyFilter(app));
        return true;
    }();
    (void)installed;
    detail::WindowRec& w = detail::window(window);
    const QKeySequence seq =
        QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) runtimeError("Unknown hot key " + keys);
    w.hotKeys.push_back({keys, seq, std::move(action)});
}

}  // namespace kit
