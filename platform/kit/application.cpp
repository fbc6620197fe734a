#include "platform/kit/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <cstdlib>
#include <exception>

#include "platform/kit/error_handler.h"
#include "platform/kit/fonts.h"
#include "platform/kit/instance/startup_mutex.h"
#include "platform/kit/scenario_runner.h"
#include "platform/kit/text.h"
#include "platform/kit/window_registry.h"

namespace kit {
namespace {

// Sends an exception escaping any event handler to the kit's error handler.
class KitQApplication : public QApplication {
  public:
    KitQApplication(int& argc, char** argv) : QApplication(argc, argv) {
        // Qt takes the user's locale on Unix; numbers in tables, texts and
        // titles are always written with a decimal point.
        std::setlocale(LC_NUMERIC, "C");
    }

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            runtimeError(e.what());
        } catch (...) {
            runtimeError("Unknown exception");
        }
    }
};

KitTexts russianTexts() {
    KitTexts t;
    t.yes = cp("Да");
    t.no = cp("Нет");
    t.cancel = cp("Отмена");
    t.ok = "OK";
    t.closeRefused = cp("Закрытие не допускается");
    t.alreadyRunning = cp("Программа уже запущена");
    t.programError = "Program Error";
    return t;
}

bool& applicationExists() {
    static bool exists = false;
    return exists;
}

}  // namespace

KitTexts& kitTexts() {
    static KitTexts t = russianTexts();
    return t;
}

struct Application::Impl {
    std::unique_ptr<KitQApplication> app;
    std::unique_ptr<StartupMutex> mutex;
    bool acquired = true;
};

Application::Application(int& argc, char** argv, bool takeMutex) : impl_(std::make_unique<Impl>()) {
    if (applicationExists()) std::abort();  // a programming error, not a run-time one
    applicationExists() = true;
    impl_->app = std::make_unique<KitQApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    detail::installFontSubstitutes();
    // Qt's own texts (context menus of text boxes) in Russian when the
    // translations are installed (Debian: qt6-translations-l10n).
    auto* translator = new QTranslator(impl_->app.get());
    if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
    kitTexts();
    if (takeMutex) {
        impl_->mutex = std::make_unique<StartupMutex>(programPath());
        impl_->acquired = impl_->mutex->acquired();
    }
    const QString scenario = qEnvironmentVariable("KIT_SCENARIO");
    if (!scenario.isEmpty()) {
        detail::startScenario(scenario.toStdString(),
                              qEnvironmentVariable("KIT_SCENARIO_OUT").toStdString());
    }
}

Application::~Application() {
    detail::destroyAllWindows();
    applicationExists() = false;
}

bool Application::mutexAcquired() const {
    return impl_->acquired;
}

std::string Application::programPath() const {
    return QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath().toStdString();
}

int Application::run(const std::function<void()>& MAIN) {
    // Answers for a first box shown before any loop runs.
    if (detail::scenarioActive()) detail::scenarioTick(true);
    invoke(MAIN);
    detail::scenarioFlush();
    return 0;
}

void processPendingMessages() {
    if (!QCoreApplication::instance()) return;  // no windows, nothing pending
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (detail::scenarioActive()) detail::scenarioTick();
}

bool scenarioMode() {
    return detail::scenarioActive();
}

}  // namespace kit
