// The real viewer driven through the scenario runner: its window and title,
// the single instance per key, the geometry shared through browser.set, the
// lock rule, the card page and printing.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "docview/geometry_fixture.h"
#include "platform/kit/instance/title_registry.h"
#include "platform/kit/testing/scenario_run.h"

namespace {

namespace fs = std::filesystem;
using namespace docview::testing;
using kit::testing::runScenario;
using kit::testing::ScenarioResult;
using kit::testing::ScenarioRun;
using Env = std::vector<std::pair<std::string, std::string>>;

const StoredGeometry kDefaults{30, 600, 600, 1100, 10};

std::string fileText(const fs::path& p);
long darkPixelsOfFirstPage(const fs::path& pdf);
bool waitUntil(const std::function<bool()>& done, int seconds = 60);
bool closeViewer(const std::string& key);

class ViewerScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        // Short: the title sockets live below it, and socket paths are short.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root =
            fs::temp_directory_path() / ("dv-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::hash<std::string>{}(test) % 100000));
        fs::remove_all(root);
        for (const char* d : {"work", "run", "tmp"}) fs::create_directories(root / d);
        ::chmod((root / "run").c_str(), 0700);
        // The test process looks the viewers' titles up in the same registry.
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path work() const { return root / "work"; }

    ScenarioRun run(const std::string& scenario, std::vector<std::string> args,
                    Env env = {}) const {
        ScenarioRun r;
        r.program = DOCVIEW_BINARY;
        r.scenario = scenario;
        r.workDir = work().string();
        r.args = std::move(args);
        r.env = std::move(env);
        r.env.emplace_back("XDG_RUNTIME_DIR", (root / "run").string());
        r.env.emplace_back("TMPDIR", (root / "tmp").string());
        r.env.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", "1");
        r.timeoutMs = 120000;
        return r;
    }

    void writeCard(const fs::path& folder, const std::string& body) const {
        std::ofstream(folder / "index.html")
            << "<html><head><meta charset=\"utf-8\"><title>card</title></head><body>" << body
            << "</body></html>";
    }

    void setStored(const StoredGeometry& g) const {
        auto t = openShared(work());
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->lock());
        ASSERT_TRUE(storeGeometry(*t, g));
        t->unlock();
    }

    StoredGeometry stored() const {
        auto t = openShared(work());
        EXPECT_TRUE(t);
        return t ? loadGeometry(*t) : StoredGeometry{};
    }

    // Starts a viewer, chooses "Быстрая печать" (to a PDF file through the
    // test seam) and closes the viewer once the file is written. The dark
    // pixels of the printed first page; -1 when nothing was printed.
    long printedDarkPixels(const std::string& key, Env env = {}) const {
        const fs::path pdf = root / "card.pdf";
        env.emplace_back("DOCVIEW_TEST_PRINT_PDF", pdf.string());
        ScenarioResult r;
        // The card must have loaded before the print: slow under the sanitizers.
        std::thread t([&] {
            r = runScenario(
                run("sleep 5000\npress Win_arv1 Menu_print\nsleep 100000\n", {key}, env));
        });
        const bool printed = waitUntil(
            [&] {
                const std::string text = fileText(pdf);
                return text.rfind("%PDF-", 0) == 0 && text.find("%%EOF") != std::string::npos;
            },
            90);
        closeViewer(key);
        t.join();
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        return printed ? darkPixelsOfFirstPage(pdf) : -1;
    }

    fs::path root;
};

bool waitUntil(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

// Asks the viewer to close as the search program does; a viewer still busy
// starting its web view may miss the confirmation time, so ask again until
// its window is gone.
bool closeViewer(const std::string& key) {
    return waitUntil([&] {
        if (!kit::titleExists(key)) return true;
        kit::sendTitleRequest(key, kit::TitleRequest::Close);
        return false;
    });
}

// A viewer that stays open until the test closes it through the title protocol.
constexpr const char* kStayOpen = "sleep 100000\n";

bool hasWindowLine(const ScenarioResult& r) {
    for (const std::string& l : r.lines)
        if (l.rfind("window ", 0) == 0) return true;
    return false;
}

bool hasBox(const ScenarioResult& r) {
    for (const std::string& l : r.lines)
        if (l.rfind("box ", 0) == 0) return true;
    return false;
}

TEST_F(ViewerScenario, WindowTitledByTheKeyWithABlank) {
    ASSERT_TRUE(createBrowserSet(work()));
    writeCard(work(), "<p>RU 2123456</p>");
    const ScenarioResult r = runScenario(run("windows\nclose Win_arv1\n", {"RU 2123456"}));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.hasLine("window Win_arv1\tRU 2123456")) << r.stdoutText;
    EXPECT_FALSE(hasBox(r));
}

TEST_F(ViewerScenario, WithoutArgumentEndsAtOnceAndTouchesNoTable) {
    // No browser.set: a viewer that opened it would end with an error.
    const ScenarioResult r = runScenario(run("windows\n", {}));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_FALSE(hasWindowLine(r));
    EXPECT_FALSE(hasBox(r));
    EXPECT_FALSE(fs::exists(work() / "browser.set"));
}

TEST_F(ViewerScenario, ReadOnlyMediumPrintsTheCardOfTheTemporaryFolder) {
    writeCard(root / "tmp", "<h1>FROM THE TEMPORARY FOLDER</h1>");
    EXPECT_GT(printedDarkPixels("US 31", {{"OS_TEST_FREE_SPACE", "0"}}), 20);
    EXPECT_FALSE(fs::exists(work() / "browser.set"));
}

TEST_F(ViewerScenario, MissingBrowserSetIsAProgramError) {
    const ScenarioResult r = runScenario(run("windows\n", {"US 1"}));
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines[0].rfind("box stop|Program Error|Error: Work area 10 holds no table", 0), 0u)
        << r.lines[0];
}

TEST_F(ViewerScenario, MissingCardPageGivesAnEmptyView) {
    ASSERT_TRUE(createBrowserSet(work()));
    const ScenarioResult r = runScenario(run("sleep 1500\nwindows\nclose Win_arv1\n", {"US 5"}));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.hasLine("window Win_arv1\tUS 5"));
    EXPECT_FALSE(hasBox(r));
}

TEST_F(ViewerScenario, ClipboardKeysDoNoHarm) {
    ASSERT_TRUE(createBrowserSet(work()));
    writeCard(work(), "<p>text</p>");
    const ScenarioResult r = runScenario(
        run("key Win_arv1 Ctrl+C\nkey Win_arv1 Ctrl+X\nkey Win_arv1 Ctrl+V\nclose Win_arv1\n",
            {"US 6"}));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_FALSE(hasBox(r));
}

TEST_F(ViewerScenario, SameKeyRaisesTheRunningViewerAndEnds) {
    ASSERT_TRUE(createBrowserSet(work()));
    writeCard(work(), "<p>first</p>");
    ScenarioResult first;
    std::thread t([&] { first = runScenario(run(kStayOpen, {"EP 777"})); });
    ASSERT_TRUE(waitUntil([] { return kit::titleExists("EP 777"); }));
    const ScenarioResult second = runScenario(run("windows\n", {"EP 777"}));
    EXPECT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_FALSE(hasWindowLine(second));
    EXPECT_TRUE(kit::titleExists("EP 777"));
    EXPECT_TRUE(closeViewer("EP 777"));
    t.join();
    EXPECT_EQ(first.exitCode, 0) << first.stderrText;
}

// The search program writes the next card into the same file; the running
// viewer raised by a second start for its key still prints its own card.
TEST_F(ViewerScenario, RaisedViewerKeepsTheCardItLoaded) {
    ASSERT_TRUE(createBrowserSet(work()));
    writeCard(work(), "<h1>THE FIRST CARD</h1>");
    const fs::path pdf = root / "first.pdf";
    ScenarioResult first;
    std::thread t([&] {
        first = runScenario(run("sleep 6000\npress Win_arv1 Menu_print\nsleep 100000\n", {"EP 1"},
                                {{"DOCVIEW_TEST_PRINT_PDF", pdf.string()}}));
    });
    ASSERT_TRUE(waitUntil([] { return kit::titleExists("EP 1"); }));
    writeCard(work(), "");
    EXPECT_EQ(runScenario(run("", {"EP 1"})).exitCode, 0);
    const bool printed =
        waitUntil([&] { return fileText(pdf).find("%%EOF") != std::string::npos; }, 90);
    closeViewer("EP 1");
    t.join();
    ASSERT_TRUE(printed);
    EXPECT_GT(darkPixelsOfFirstPage(pdf), 20);
}

// The window opens with the stored geometry and writes it back on close: the
// test changes the table while the viewer runs, and the close restores what
// the viewer read. The next viewer does the same with what it reads.
TEST_F(ViewerScenario, GeometryReadAtStartAndWrittenBackOnClose) {
    ASSERT_TRUE(createBrowserSet(work()));
    writeCard(work(), "<p>x</p>");
    const StoredGeometry first{40, 50, 610, 520, 14};
    setStored(first);
    for (const char* key : {"US 10", "US 11"}) {
        ScenarioResult r;
        std::thread t([&] { r = runScenario(run(kStayOpen, {key})); });
        ASSERT_TRUE(waitUntil([&] { return kit::titleExists(key); }));
        setStored({1, 2, 300, 300, 14});
        ASSERT_TRUE(closeViewer(key));
        t.join();
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(stored(), first) << key;
    }
}

TEST_F(ViewerScenario, LockHeldElsewhereGivesTheDefaults) {
    ASSERT_TRUE(createBrowserSet(work()));
    setStored({40, 50, 610, 520, 14});
    auto holder = openShared(work());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->lock());
    ScenarioResult r;
    std::thread t([&] {
        r = runScenario(run(kStayOpen, {"US 20"}, {{"DOCVIEW_TEST_LOCK_PAUSE_MS", "5"}}));
    });
    ASSERT_TRUE(waitUntil([] { return kit::titleExists("US 20"); }));
    // Free at close: the viewer writes the default window it opened with.
    holder->unlock();
    ASSERT_TRUE(closeViewer("US 20"));
    t.join();
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(stored(), (StoredGeometry{kDefaults.top, kDefaults.left, kDefaults.width,
                                        kDefaults.height, 14}));
}

TEST_F(ViewerScenario, LockHeldAtCloseWritesNothing) {
    ASSERT_TRUE(createBrowserSet(work()));
    setStored({40, 50, 610, 520, 14});
    auto holder = openShared(work());
    ASSERT_TRUE(holder);
    ScenarioResult r;
    std::thread t([&] {
        r = runScenario(run(kStayOpen, {"US 21"}, {{"DOCVIEW_TEST_LOCK_PAUSE_MS", "5"}}));
    });
    ASSERT_TRUE(waitUntil([] { return kit::titleExists("US 21"); }));
    ASSERT_TRUE(holder->lock());
    ASSERT_TRUE(storeGeometry(*holder, {7, 8, 333, 444, 14}));
    ASSERT_TRUE(closeViewer("US 21"));
    t.join();
    holder->unlock();
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(stored(), (StoredGeometry{7, 8, 333, 444, 14}));
}

TEST_F(ViewerScenario, ReadOnlyMediumShowsTheTempCardAndLeavesBrowserSetAlone) {
    // No browser.set in the program folder: the medium mode never opens it.
    writeCard(root / "tmp", "<p>from the temporary folder</p>");
    const ScenarioResult r =
        runScenario(run("windows\nclose Win_arv1\n", {"US 30"}, {{"OS_TEST_FREE_SPACE", "0"}}));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.hasLine("window Win_arv1\tUS 30"));
    EXPECT_FALSE(fs::exists(work() / "browser.set"));
}

// A listening loopback socket that counts the connections made to it.
class Listener {
  public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd_); }
    int port() const { return port_; }
    int accepted() {
        int n = 0;
        for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0; ++n) ::close(c);
        return n;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(ViewerScenario, CardLoadsNothingFromTheNetwork) {
    ASSERT_TRUE(createBrowserSet(work()));
    Listener server;
    ASSERT_GT(server.port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    writeCard(work(), "<link rel=\"stylesheet\" href=\"" + url + "/a.css\"><img src=\"" + url +
                          "/b.png\"><iframe src=\"" + url +
                          "/c.html\"></iframe><script>new Image().src='" + url +
                          "/d.png';</script><p>text</p>");
    const ScenarioResult r = runScenario(run("sleep 3000\nwindows\nclose Win_arv1\n", {"US 40"}));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.hasLine("window Win_arv1\tUS 40"));
    EXPECT_EQ(server.accepted(), 0);
}

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Dark pixels of the first page, rendered by poppler's pdftoppm; -1 when it
// cannot be rendered.
long darkPixelsOfFirstPage(const fs::path& pdf) {
    const fs::path prefix = pdf.parent_path() / "page";
    const std::string cmd = "pdftoppm -r 20 -gray -f 1 -l 1 '" + pdf.string() + "' '" +
                            prefix.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::string pgm = fileText(prefix.string() + "-1.pgm");
    // "P5\n<width> <height>\n<max>\n" then one byte a pixel.
    std::size_t at = 0;
    for (int fields = 0; fields < 4 && at != std::string::npos; ++fields) {
        at = pgm.find_first_of(" \n", at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return -1;
    long dark = 0;
    for (std::size_t i = at; i < pgm.size(); ++i)
        if (static_cast<unsigned char>(pgm[i]) < 128) ++dark;
    return dark;
}

TEST_F(ViewerScenario, QuickPrintToAPdfFile) {
    ASSERT_TRUE(createBrowserSet(work()));
    writeCard(work(), "<h1>RU 2123456 C1</h1><p>Printed card</p>");
    // The card's text is on the page, not a blank sheet.
    EXPECT_GT(printedDarkPixels("RU 1"), 20);
}

TEST_F(ViewerScenario, PrintPreviewOpensAndTheViewerStillCloses) {
    ASSERT_TRUE(createBrowserSet(work()));
    writeCard(work(), "<p>preview</p>");
    // Closed once the preview has rendered, and closed while it still renders
    // a page that has not loaded yet.
    const struct {
        const char* before;
        int closeAfterMs;
    } cases[] = {{"1500", 5000}, {"0", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeAfterMs);
        ScenarioResult r;
        std::thread t([&] {
            r = runScenario(run(
                std::string("sleep ") + c.before + "\npress Win_arv1 Menu_preview\nsleep 100000\n",
                {"US 50"}));
        });
        ASSERT_TRUE(waitUntil([] { return kit::titleExists("US 50"); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.closeAfterMs));
        EXPECT_TRUE(closeViewer("US 50"));
        t.join();
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_FALSE(r.crashed);
    }
}

TEST_F(ViewerScenario, TwentyViewersClosingAtOnceLeaveASoundTable) {
    ASSERT_TRUE(createBrowserSet(work()));
    writeCard(work(), "<p>many</p>");
    const StoredGeometry before{40, 50, 610, 520, 12};
    setStored(before);
    constexpr int kViewers = 20;
    std::vector<ScenarioResult> results(kViewers);
    std::vector<std::thread> threads;
    std::vector<std::string> keys;
    for (int i = 0; i < kViewers; ++i) keys.push_back("DE " + std::to_string(100 + i));
    for (int i = 0; i < kViewers; ++i)
        threads.emplace_back([&, i] { results[i] = runScenario(run(kStayOpen, {keys[i]})); });
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& k : keys)
                if (!kit::titleExists(k)) return false;
            return true;
        },
        120));
    // Changed under them: what the table holds at the end was written at close.
    setStored({1, 2, 300, 300, 12});
    std::vector<std::thread> closers;
    for (const auto& k : keys) closers.emplace_back([k] { closeViewer(k); });
    for (auto& c : closers) c.join();
    for (auto& t : threads) t.join();
    for (int i = 0; i < kViewers; ++i) EXPECT_EQ(results[i].exitCode, 0) << keys[i];
    auto t =
        table::Table::open(browserSet(work()), {table::Share::Exclusive, table::Access::ReadOnly});
    ASSERT_TRUE(t) << t.status().message();
    EXPECT_EQ(t.value()->recordCount(), 1u);
    EXPECT_EQ(loadGeometry(*t.value()), before);
}

}  // namespace
