#include "platform/kit/scenario_runner.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>

#include "platform/kit/error_handler.h"
#include "platform/kit/grid_widget.h"
#include "platform/kit/instance/title_registry.h"
#include "platform/kit/properties.h"
#include "platform/kit/scenario_calls.h"
#include "platform/kit/text.h"
#include "platform/kit/text_room.h"
#include "platform/kit/user_input.h"
#include "platform/kit/window_registry.h"
#include "platform/kit/windows.h"

namespace kit::detail {
namespace {

using Clock = std::chrono::steady_clock;

struct Command {
    int line = 0;
    std::string verb;
    std::vector<std::string>
        args;  // UTF-8; the last one is the rest of the line where it takes one
};

struct Runner {
    bool active = false;
    std::FILE* out = nullptr;
    std::deque<Command> pending;
    std::deque<std::string> answers;  // code page 1251
    std::optional<Clock::time_point> headStarted;
    std::chrono::milliseconds windowWait{10000};
    bool tickScheduled = false;
};

Runner& runner() {
    static Runner r;
    return r;
}

// Splits "verb a b rest of line": `fixed` single words, then the rest.
std::vector<std::string> splitArgs(const std::string& s, std::size_t fixed, bool rest) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t i = 0; i < fixed; ++i) {
        if (at > s.size()) break;
        const std::size_t blank = s.find(' ', at);
        if (blank == std::string::npos) {
            out.push_back(s.substr(at));
            at = s.size() + 1;
        } else {
            out.push_back(s.substr(at, blank - at));
            at = blank + 1;
        }
    }
    if (rest) out.push_back(at <= s.size() ? s.substr(at) : std::string());
    return out;
}

struct Shape {
    const char* verb;
    std::size_t words;  // fixed words after the verb
    bool rest;          // a rest-of-line argument follows
};

constexpr Shape kShapes[] = {
    {"press", 2, false},   {"set", 2, true},    {"select", 3, false},   {"dblclick", 3, false},
    {"key", 1, true},      {"answer", 0, true}, {"get", 2, false},      {"dump", 2, false},
    {"windows", 0, false}, {"close", 1, false}, {"sleep", 1, false},    {"waitfor", 3, true},
    {"header", 3, false},  {"call", 1, true},   {"waittitle", 1, true}, {"cutoff", 1, false},
};

Command parse(int lineNo, std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    Command c;
    c.line = lineNo;
    const std::size_t blank = line.find(' ');
    c.verb = line.substr(0, blank);
    const std::string tail = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    for (const Shape& s : kShapes) {
        if (c.verb == s.verb) {
            c.args = splitArgs(tail, s.words, s.rest);
            const std::size_t need = s.words + (s.rest ? 1 : 0);
            if (c.args.size() < need || (s.words > 0 && !s.rest && tail.empty())) {
                scenarioFail("bad command at line " + std::to_string(lineNo) + ": " + line);
            }
            return c;
        }
    }
    scenarioFail("unknown command at line " + std::to_string(lineNo) + ": " + line);
}

std::string escapeLine(const std::string& cp1251) {
    std::string out;
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const char ch = cp1251[i];
        if (ch == '\r') {
            if (i + 1 < cp1251.size() && cp1251[i + 1] == '\n') ++i;
            out += "\\n";
        } else if (ch == '\n') {
            out += "\\n";
        } else {
            out += ch;
        }
    }
    return utf8(out);
}

// "\n" in a text for an edit box stands for a line break, as get prints one.
std::string lineBreaksOf(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int toInt(const Command& c, const std::string& s) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0')
        scenarioFail("not a number at line " + std::to_string(c.line) + ": " + s);
    return static_cast<int>(v);
}

// The window a command names, when it is open and has been activated.
WindowRec* readyWindow(const std::string& utf8Name) {
    WindowRec* w = findWindow(utf8Name);
    return w && w->activated && !w->released ? w : nullptr;
}

Control& needControl(WindowRec& w, const std::string& name) {
    Control* c = findControl(w, name);
    if (!c) scenarioFail("no control " + w.name + "." + name);
    return *c;
}

// A value as the runner prints and awaits it: an image also tells whether it
// shows a picture.
std::string shownValue(const std::string& window, Control& c) {
    std::string value = getValue(window, c.name);
    if (c.kind == Kind::Image) {
        const QPixmap picture = static_cast<QLabel*>(c.widget.data())->pixmap();
        value += picture.isNull() ? std::string(" none")
                                  : " " + std::to_string(picture.width()) + "x" +
                                        std::to_string(picture.height());
    }
    return value;
}

void dump(WindowRec& w, Control& c) {
    const std::string& win = w.name;
    switch (c.kind) {
        case Kind::Grid: {
            const GridRows& rows = c.grid->rows();
            for (std::size_t r = 0; r < rows.size(); ++r) {
                std::string line;
                for (std::size_t i = 0; i < rows.columns(); ++i) {
                    if (i) line += '\t';
                    line += escapeLine(std::string(rows.cell(r, i)));
                }
                scenarioPrint("row " + std::to_string(r + 1) + ": " + line);
            }
            return;
        }
        case Kind::ListBox:
        case Kind::ComboBox: {
            const std::vector<Text> list = items(win, c.name);
            for (std::size_t r = 0; r < list.size(); ++r) {
                scenarioPrint("row " + std::to_string(r + 1) + ": " + escapeLine(list[r]));
            }
            return;
        }
        default:
            scenarioFail("cannot dump " + win + "." + c.name);
    }
}

enum class Step { Done, Wait };

// The next pass: soon after a command that ran, later while one waits.
void scheduleTick(int ms) {
    Runner& r = runner();
    if (!r.active || r.pending.empty() || r.tickScheduled) return;
    r.tickScheduled = true;
    QTimer::singleShot(ms, [] {
        runner().tickScheduled = false;
        scenarioTick(false);
    });
}

// Runs the head command when it can run now. The command is taken off the
// queue before it acts, so that commands due inside a nested loop it opens
// (a modal window, a worker's pending-message points) run there.
Step runHead() {
    Runner& r = runner();
    const Command cmd = r.pending.front();
    const auto now = Clock::now();
    if (!r.headStarted) r.headStarted = now;
    const auto waited = now - *r.headStarted;
    auto done = [&] {
        r.pending.pop_front();
        r.headStarted.reset();
    };
    const std::string& v = cmd.verb;
    if (v == "windows") {
        done();
        for (WindowRec* w : openWindows())
            scenarioPrint("window " + w->name + "\t" + utf8(w->spec.title));
        return Step::Done;
    }
    if (v == "answer") {
        done();
        r.answers.push_back(cp(cmd.args[0]));
        return Step::Done;
    }
    if (v == "call") {
        done();
        const ScenarioCall call = scenarioCall(cmd.args[0]);
        if (!call) scenarioFail("no call " + cmd.args[0]);
        const int argument = cmd.args[1].empty() ? 0 : toInt(cmd, cmd.args[1]);
        invoke([&] { call(argument); });
        return Step::Done;
    }
    if (v == "sleep") {
        if (waited < std::chrono::milliseconds(toInt(cmd, cmd.args[0]))) return Step::Wait;
        done();
        return Step::Done;
    }
    if (v == "waitfor") {
        const auto limit = std::chrono::seconds(toInt(cmd, cmd.args[0]));
        const std::string& winName = cmd.args[1];
        const std::string& ctrlName = cmd.args[2];
        if (WindowRec* w = readyWindow(winName)) {
            Control& c = needControl(*w, ctrlName);
            if (shownValue(winName, c) == cp(cmd.args[3])) {
                done();
                return Step::Done;
            }
        }
        if (waited >= limit) scenarioFail("timeout " + winName + "." + ctrlName);
        return Step::Wait;
    }
    if (v == "waittitle") {
        // Any program's window, found as a user would see it: by its title.
        if (titleExists(cmd.args[1])) {
            done();
            return Step::Done;
        }
        if (waited >= std::chrono::seconds(toInt(cmd, cmd.args[0])))
            scenarioFail("timeout title " + cmd.args[1]);
        return Step::Wait;
    }
    WindowRec* w = readyWindow(cmd.args[0]);
    if (!w) {
        if (waited >= r.windowWait) scenarioFail("no window " + cmd.args[0]);
        return Step::Wait;
    }
    done();
    // A window under a modal one takes no input, as for a person; get and
    // dump still read it.
    if (v != "get" && v != "dump" && v != "cutoff" && inputBlocked(*w)) return Step::Done;
    if (v == "close") {
        requestClose(w->name);
    } else if (v == "cutoff") {
        for (const CutText& t : cutTexts(*w))
            scenarioPrint("cutoff " + w->name + "." + t.control + " " + std::to_string(t.need) +
                          ">" + std::to_string(t.room));
    } else if (v == "key") {
        if (!userKey(*w, cmd.args[1])) scenarioFail("unknown key " + cmd.args[1]);
    } else {
        Control& c = needControl(*w, cmd.args[1]);
        const std::string where = w->name + "." + c.name;
        if (v == "press") {
            userPress(c);
        } else if (v == "set") {
            std::string text = cp(cmd.args[2]);
            if (c.kind == Kind::EditBox) text = lineBreaksOf(text);
            if (!userType(c, text)) scenarioFail("cannot set " + where);
        } else if (v == "select") {
            if (!userSelect(c, toInt(cmd, cmd.args[2])))
                scenarioFail("no row " + cmd.args[2] + " in " + where);
        } else if (v == "dblclick") {
            if (!userDblClick(c, toInt(cmd, cmd.args[2])))
                scenarioFail("no row " + cmd.args[2] + " in " + where);
        } else if (v == "header") {
            if (c.kind != Kind::Grid) scenarioFail("not a grid " + where);
            c.grid->headerClicked(toInt(cmd, cmd.args[2]) - 1);
        } else if (v == "get") {
            scenarioPrint("value " + where + "=" + escapeLine(shownValue(w->name, c)));
        } else if (v == "dump") {
            dump(*w, c);
        }
    }
    return Step::Done;
}

}  // namespace

void startScenario(const std::string& file, const std::string& outFile) {
    Runner& r = runner();
    r.active = true;
    if (!outFile.empty()) {
        r.out = std::fopen(outFile.c_str(), "w");
        if (!r.out) {
            r.out = stdout;
            scenarioFail("cannot write " + outFile);
        }
    } else {
        r.out = stdout;
    }
    // Test seam: how long a command waits for its window (10 s unless set).
    if (const char* wait = std::getenv("KIT_SCENARIO_WINDOW_WAIT_MS")) {
        r.windowWait = std::chrono::milliseconds(std::atoi(wait));
    }
    std::ifstream in(file);
    if (!in) scenarioFail("cannot read scenario " + file);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        r.pending.push_back(parse(lineNo, line));
    }
    scheduleTick(10);
}

bool scenarioActive() {
    return runner().active;
}

void scenarioTick(bool answersOnly) {
    Runner& r = runner();
    // A fresh single shot each time: Qt does not fire a timer again while its
    // handler runs, and a command may open a nested loop that must go on.
    if (answersOnly) {
        while (r.active && !r.pending.empty() && r.pending.front().verb == "answer") runHead();
        return;
    }
    // One command a pass, as a user's inputs come one by one: what the last
    // one started (a window's loop ending, posted events) settles in between.
    // The next pass is scheduled first, so that it also fires inside a nested
    // loop that this command opens.
    if (r.pending.empty()) return;
    const bool waiting = r.headStarted.has_value();
    scheduleTick(waiting ? 10 : 0);
    runHead();
}

void scenarioPrint(const std::string& line) {
    Runner& r = runner();
    std::FILE* f = r.out ? r.out : stdout;
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

void scenarioFlush() {
    if (runner().out) std::fflush(runner().out);
}

void scenarioRecordBox(const std::string& icon, const std::string& title, const std::string& text,
                       const std::optional<std::string>& pressed, bool topmost) {
    scenarioPrint("box " + icon + "|" + escapeLine(title) + "|" + escapeLine(text) +
                  (topmost ? "|topmost" : ""));
    if (pressed) scenarioPrint("pressed " + utf8(*pressed));
}

std::optional<std::string> takeAnswer() {
    Runner& r = runner();
    if (r.answers.empty()) return std::nullopt;
    std::string a = r.answers.front();
    r.answers.pop_front();
    return a;
}

void scenarioFail(const std::string& text) {
    scenarioPrint("error " + text);
    std::fflush(nullptr);
    std::_Exit(3);
}

}  // namespace kit::detail
