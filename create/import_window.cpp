#include "create/import_window.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/import_plan.h"
#include "create/core/import_profiles.h"
#include "create/import_settings.h"
#include "create/import_sql.h"
#include "create/progress.h"
#include "create/refusal.h"
#include "create/state.h"
#include "platform/kit/kit.h"
#include "platform/sql/identifier.h"
#include "platform/table/hiding.h"
#include "platform/table/work_areas.h"

namespace create {
namespace {

constexpr const char* kWin = "Win1";
constexpr int kStagingArea = 1;
constexpr int kResultArea = 2;  // the next free area after the staging table
constexpr const char* kStagingAlias = "MAINBASE";
constexpr const char* kResultAlias = "table";

struct ImportState {
    std::string TXTSERVER, TXTDATABASE, TXTTABLE, TXTPASS;
    std::string CSLOWSERVER;
    int handle = 0;
    bool LCDB = false;
    bool importing = false;
};

ImportState& st() {
    static ImportState s;
    return s;
}

class ResultRow : public SourceRow {
  public:
    explicit ResultRow(const sql::ResultSet& set) : set_(set) {}
    std::optional<sql::ColumnType> columnType(std::string_view column) const override {
        return set_.columnType(column);
    }
    std::string value(std::string_view column) const override {
        return set_.value(column).value_or(std::string());
    }

  private:
    const sql::ResultSet& set_;
};

void setLabel6(const std::string& text) {
    kit::setValue(kWin, "labLabel6", text);
    kit::refresh(kWin, "labLabel6");
}

void comboTracks(const char* combo, std::string ImportState::*text) {
    st().*text = kit::getValue(kWin, combo);
}

void defineWin1(const ImportSettings& settings) {
    kit::defineWindow({.name = kWin,
                       .kind = kit::WindowKind::Child,
                       .title = kit::cp("Импорт из базы SQL"),
                       .rect = {0, 0, 400, 450},
                       .center = true,
                       .noMaximize = true,
                       .noSize = true,
                       .onInit = [] { kit::setFocus(kWin, "cmb_1"); }});
    auto label = [](const char* name, int y, const char* text) {
        kit::addLabel(kWin, {.name = name, .rect = {30, y, 100, 0}, .value = kit::cp(text)});
    };
    auto combo = [](const char* name, int y, std::vector<std::string> items,
                    std::string ImportState::*text, bool masked) {
        kit::addComboBox(kWin, {.name = name,
                                .rect = {130, y, 200, 0},
                                .items = std::move(items),
                                .selected = 1,
                                .dropHeight = 205,
                                .masked = masked,
                                .onChange = [name, text] { comboTracks(name, text); }});
    };
    std::vector<std::string> passwords{std::string()};
    passwords.insert(passwords.end(), settings.ASQLPASSWORDS.begin(), settings.ASQLPASSWORDS.end());

    label("labLabel1", 42, "Сервер:");
    combo("cmb_1", 40, settings.ASQLSERVERS, &ImportState::TXTSERVER, false);
    label("labLabel2", 72, "База данных:");
    combo("cmb_2", 70, {"vrem", "norv"}, &ImportState::TXTDATABASE, false);
    label("labLabel3", 102, "Таблица:");
    combo("cmb_3", 100, {"sep11", "sep22", "sep22b", "sep33"}, &ImportState::TXTTABLE, false);
    label("labLabel4", 132, "Логин:");
    kit::addTextBox(kWin, {.name = "txtUser", .rect = {130, 130, 200, 0}, .value = "sa"});
    label("labLabel5", 162, "Пароль:");
    combo("cmb_4", 160, passwords, &ImportState::TXTPASS, true);
    kit::addLabel(kWin, {.name = "labLabel6", .rect = {30, 200, 300, 0}});
    auto button = [](const char* name, int y, const char* caption, kit::Action action) {
        kit::addButton(kWin, {.name = name,
                              .rect = {150, y, 150, 0},
                              .caption = kit::cp(caption),
                              .action = std::move(action)});
    };
    button("btnButton1", 250, "Подключиться", CONNECTDATABASE);
    button("btnButton2", 280, "Импорт данных", TABLE_BROWSE1);
    button("btnButton3", 310, "Отключиться", DISCONNECTDATABASE);
    button("btnButton4", 340, "Закрыть окно", TO_DCD2);
    kit::addLabel(kWin, {.name = "LABEL_D6",
                         .rect = {100, 370, 700, 0},
                         .value = state().SHOW1,
                         .bold = true,
                         .color = kit::kBlack});
    kit::setEnabled(kWin, "btnButton2", false);
    kit::setEnabled(kWin, "btnButton3", false);
}

}  // namespace

std::string importRows(ImportProfile profile) {
    auto& driver = importDriver();
    auto& areas = table::WorkAreas::instance();
    std::optional<ImportPlan> plan;
    {
        const sql::ResultSet* set = driver.resultSet(kResultArea);
        const table::Table* staging = areas.byAlias(kStagingAlias);
        if (!set || !staging) return {};
        if (!set->eof()) {
            if (const auto missing = missingColumn(profile, ResultRow(*set))) {
                driver.close(kResultArea);
                kit::runtimeError(kit::cp("В таблице нет столбца ") + std::string(*missing));
            }
        }
        auto made = ImportPlan::make(
            profile,
            [set](std::string_view name) -> std::optional<SourceColumn> {
                const int index = set->columnIndex(name);
                if (index < 0) return std::nullopt;
                return SourceColumn{index, set->typeAt(index)};
            },
            *staging);
        if (!made) kit::runtimeError(kit::cp(made.status().message()));
        plan = std::move(*made);
    }
    // Both are looked up again for every row: messages processed in between
    // may run a main-window step that closes all tables.
    for (;;) {
        sql::ResultSet* set = driver.resultSet(kResultArea);
        table::Table* staging = areas.byAlias(kStagingAlias);
        if (!set || !staging || set->eof()) return {};
        // One write of the whole record, then the count.
        const std::string& record = plan->record([set](int i) { return set->valueAt(i); });
        if (const table::Status s = staging->appendRecord(record); !s)
            kit::runtimeError(kit::cp(s.message()));
        const sql::Status moved = set->next();
        progressRow(false);
        if (!moved.ok()) return moved.message();
    }
}

bool importWindowOpen() {
    return kit::windowExists(kWin);
}

bool LCDB() {
    return st().LCDB;
}

int disconnectWaitMs() {
    if (const char* ms = std::getenv("CREATE_TEST_DISCONNECT_WAIT_MS")) return std::atoi(ms);
    return 60000;
}

void IMPORT_11() {
    kit::Routine routine("IMPORT_11");
    if (kit::windowExists(kWin)) {
        kit::bringToFront(kWin);
        return;
    }
    const ImportSettingsResult loaded = loadImportSettings();
    if (!loaded.settings) {
        refuse(loaded.error);
        return;
    }
    const ImportSettings& settings = *loaded.settings;
    for (const auto& password : settings.ASQLPASSWORDS) kit::registerSecret(password);

    auto& s = st();
    s.LCDB = false;
    progressReset(true);
    s.TXTSERVER = settings.ASQLSERVERS.empty() ? std::string() : settings.ASQLSERVERS.front();
    s.TXTDATABASE = "vrem";
    s.TXTTABLE = "sep11";
    s.TXTPASS.clear();
    s.CSLOWSERVER = settings.CSLOWSERVER;
    s.handle = 0;
    table::setDeletedHidden(true);
    auto& areas = table::WorkAreas::instance();
    if (const table::Status opened =
            areas.use(kStagingArea, std::string(collection::files::kStagingTable), kStagingAlias);
        !opened)
        kit::runtimeError(kit::cp(opened.message()));
    areas.select(kResultArea);
    kit::setInteractiveClose(false);
    defineWin1(settings);
    kit::activateWindow(kWin);
}

void CONNECTDATABASE() {
    kit::Routine routine("CONNECTDATABASE");
    auto& s = st();
    setLabel6(kit::cp("Подключаюсь к базе..."));
    s.handle =
        SQL_CONNECTDATABASE(s.TXTSERVER, s.TXTDATABASE, kit::getValue(kWin, "txtUser"), s.TXTPASS);
    setLabel6("");
    if (s.handle == 0) {
        kit::msgStop(kit::cp("Не могу подключиться к базе '") + s.TXTDATABASE +
                     kit::cp("' на сервере '") + s.TXTSERVER + "'");
        return;
    }
    kit::setCaption(kWin, "btnButton1", kit::cp("Подключено"));
    SHOWBUTTONS(true);
    s.LCDB = true;
}

void TABLE_BROWSE1() {
    kit::Routine routine("TABLE_BROWSE1");
    auto& s = st();
    if (s.importing) return;  // a press while the rows are read
    s.importing = true;
    struct Done {
        ~Done() { st().importing = false; }
    } done;

    // The typed name reaches the server as quoted identifiers only, one for
    // each dot-separated part.
    const auto query = sql::selectAllFrom(s.TXTTABLE);
    auto& driver = importDriver();
    if (!query || !driver.open(s.handle, *query, kResultArea, kResultAlias).ok()) {
        kit::msgInfo(kit::cp("Не удается открыть таблицу '") + s.TXTDATABASE + ".." + s.TXTTABLE +
                     kit::cp("' на сервере '") + s.TXTSERVER + "'.");
        return;
    }
    std::string failure;
    if (const ImportProfile profile = chooseProfile(s.TXTDATABASE); profile != ImportProfile::None)
        failure = importRows(profile);
    progressDone(kit::cp(". Импорт файла закончен."));
    driver.close(kResultArea);
    if (!failure.empty())
        refuse(kit::cp("Чтение таблицы прервано: импортирована только часть строк.\r\n") +
               kit::maskSecrets(failure));
}

void DISCONNECTDATABASE() {
    kit::Routine routine("DISCONNECTDATABASE");
    auto& s = st();
    if (!SQL_DISCONNECT(s.handle)) return;
    kit::setCaption(kWin, "btnButton1", kit::cp("Подключиться"));
    if (!s.CSLOWSERVER.empty() && s.TXTSERVER.starts_with(s.CSLOWSERVER)) {
        setLabel6(kit::cp("Подождите, отключаюсь..."));
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(disconnectWaitMs());
        while (std::chrono::steady_clock::now() < end) {
            kit::processPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        setLabel6("");
    }
    SHOWBUTTONS(false);
    s.LCDB = false;
}

void SHOWBUTTONS(bool connected) {
    kit::setEnabled(kWin, "btnButton1", !connected);
    kit::setEnabled(kWin, "btnButton4", !connected);
    kit::setEnabled(kWin, "txtUser", !connected);
    kit::setEnabled(kWin, "btnButton2", connected);
    kit::setEnabled(kWin, "btnButton3", connected);
}

void TO_DCD2() {
    kit::Routine routine("TO_DCD2");
    importDriver().closeAll();
    table::WorkAreas::instance().closeAll();
    kit::setInteractiveClose(true);
    kit::releaseWindow(kWin);
}

void TO_DCD() {
    kit::Routine routine("TO_DCD");
    if (st().LCDB) SQL_DISCONNECT(st().handle);
    importDriver().closeAll();
    table::WorkAreas::instance().closeAll();
}

namespace {
const bool bound = bindButton("Button_a02", IMPORT_11);
}  // namespace

}  // namespace create
