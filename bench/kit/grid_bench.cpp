// The grid with a long list: filling it, its first paint, a sort by a header
// click, and the memory its rows take, beside a grid kept as before in the
// same run (a QTableWidget with an item per cell and the rows' strings beside
// it, filled and sorted as the kit's grid used to be). Rows look like the
// search program's: first IPC, country and number, kind code, hidden record
// number. Prints the figures and the ratios, never judges them.
//
//   grid_bench [rows (100000)] [runs (5)]
#include <malloc.h>

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "platform/kit/kit.h"

namespace {

using Clock = std::chrono::steady_clock;
using Rows = std::vector<std::vector<kit::Text>>;

const std::vector<kit::GridColumn> kColumns = {{kit::cp("1-е МПК"), 120, kit::Align::Left, true},
                                               {kit::cp("Номер"), 125, kit::Align::Left, true},
                                               {kit::cp("Код"), 60, kit::Align::Left, true},
                                               {"", 0, kit::Align::Left, false}};

Rows rowsOf(int n) {
    Rows rows;
    rows.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        std::string number = std::to_string(2000000 + (i * 7919) % 1000000);
        number.resize(12, ' ');
        const char kind[] = {static_cast<char>(0xC0 + i % 32), '1', 0};  // А1, Б1, ...
        rows.push_back({"A61K " + std::to_string(31 + i % 60) + "/" + std::to_string(i % 100),
                        "RU " + number, kind, std::to_string(i + 1)});
    }
    return rows;
}

// Heap bytes in use.
std::size_t heapBytes() {
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}
// A "Vm..." line of the process status in KB: VmRSS now, VmHWM at most.
long statusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return 0;
}
void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The grid as it was kept before: a string per cell, and an item per cell
// made on every fill and sort.
class ItemGrid {
  public:
    ItemGrid() {
        widget_.setColumnCount(int(kColumns.size()));
        widget_.resize(326, 600);
    }
    void setRows(const Rows& rows) {  // the kit took them by reference and copied them
        rows_ = rows;
        render();
    }
    void sortBy(std::size_t column) {
        std::vector<std::size_t> order(rows_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::lexicographical_compare(
                rows_[a][column].begin(), rows_[a][column].end(), rows_[b][column].begin(),
                rows_[b][column].end(), [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        });
        Rows sorted;
        sorted.reserve(rows_.size());
        for (std::size_t i : order) sorted.push_back(std::move(rows_[i]));
        rows_ = std::move(sorted);
        render();
    }
    QTableWidget& widget() { return widget_; }

  private:
    void render() {
        widget_.setRowCount(0);
        widget_.setRowCount(int(rows_.size()));
        for (int r = 0; r < int(rows_.size()); ++r) {
            for (std::size_t c = 0; c < kColumns.size(); ++c) {
                auto* item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setText(kit::toQt(rows_[std::size_t(r)][c]));
                widget_.setItem(r, int(c), item);
            }
        }
    }
    QTableWidget widget_;
    Rows rows_;
};

struct Figures {
    double fillMs = 0, paintMs = 0, sortMs = 0;
    double keptMb = 0, peakMb = 0;  // heap the filled grid keeps; resident growth at most
};

// Runs one way of filling `runs` times; memory is taken in the first run.
Figures measure(int runs, const std::function<void(Figures&)>& once) {
    std::vector<double> fill, paint, sort;
    Figures out;
    for (int i = 0; i < runs; ++i) {
        Figures f;
        once(f);
        if (i == 0) {
            out.keptMb = f.keptMb;
            out.peakMb = f.peakMb;
        }
        fill.push_back(f.fillMs);
        paint.push_back(f.paintMs);
        sort.push_back(f.sortMs);
    }
    out.fillMs = median(fill);
    out.paintMs = median(paint);
    out.sortMs = median(sort);
    return out;
}

constexpr double kMb = 1024.0 * 1024.0;

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    kit::Application app(argc, argv, false);
    const Rows rows = rowsOf(n);

    const Figures before = measure(runs, [&](Figures& f) {
        resetPeak();
        const long rss = statusKb("VmRSS");
        const std::size_t heap = heapBytes();
        auto grid = std::make_unique<ItemGrid>();
        auto start = Clock::now();
        grid->setRows(rows);
        f.fillMs = ms(start);
        f.keptMb = double(heapBytes() - heap) / kMb;
        start = Clock::now();
        grid->widget().show();
        QApplication::processEvents();
        f.paintMs = ms(start);
        start = Clock::now();
        grid->sortBy(1);
        f.sortMs = ms(start);
        f.peakMb = double(statusKb("VmHWM") - rss) / 1024.0;
    });

    int window = 0;
    const auto kitGrid = [&](bool compact, Figures& f) {
        const std::string name = "B" + std::to_string(++window);
        kit::defineWindow({.name = name, .title = name, .rect = {0, 0, 400, 700}});
        kit::addGrid(name, {.name = "Grid_1", .rect = {10, 10, 326, 600}, .columns = kColumns});
        resetPeak();
        const long rss = statusKb("VmRSS");
        const std::size_t heap = heapBytes();
        auto start = Clock::now();
        if (compact) {
            // Built straight from the rows, as the search program does.
            kit::GridRows store(kColumns.size());
            std::size_t bytes = 0;
            for (const auto& r : rows) bytes += r[0].size() + r[1].size() + r[2].size() + 10;
            store.reserve(rows.size(), bytes);
            for (const auto& r : rows) store.append({r[0], r[1], r[2], r[3]});
            kit::setRows(name, "Grid_1", std::move(store));
        } else {
            kit::setRows(name, "Grid_1", rows);
        }
        f.fillMs = ms(start);
        f.keptMb = double(heapBytes() - heap) / kMb;
        start = Clock::now();
        kit::activateWindow(name);
        kit::processPendingMessages();
        f.paintMs = ms(start);
        start = Clock::now();
        kit::sortByColumn(name, "Grid_1", 2, true);
        kit::processPendingMessages();
        f.sortMs = ms(start);
        f.peakMb = double(statusKb("VmHWM") - rss) / 1024.0;
        kit::releaseWindow(name);
    };
    const Figures texts = measure(runs, [&](Figures& f) { kitGrid(false, f); });
    const Figures compact = measure(runs, [&](Figures& f) { kitGrid(true, f); });

    std::printf("rows %d, median of %d runs\n", n, runs);
    std::printf("%-34s %9s %9s %9s %10s %10s\n", "grid", "fill ms", "paint ms", "sort ms",
                "kept MB", "peak MB");
    const auto line = [](const char* what, const Figures& f) {
        std::printf("%-34s %9.1f %9.1f %9.1f %10.1f %10.1f\n", what, f.fillMs, f.paintMs, f.sortMs,
                    f.keptMb, f.peakMb);
    };
    line("item per cell (as before)", before);
    line("kit grid, rows as strings", texts);
    line("kit grid, compact rows", compact);
    std::printf("ratio fill (before / strings, before / compact) %.1fx %.1fx\n",
                before.fillMs / texts.fillMs, before.fillMs / compact.fillMs);
    std::printf("ratio sort (before / kit grid) %.1fx\n", before.sortMs / texts.sortMs);
    std::printf("ratio kept memory (before / kit grid) %.1fx\n", before.keptMb / compact.keptMb);
    std::printf("kept bytes per row: before %.0f, kit grid %.0f\n", before.keptMb * kMb / n,
                compact.keptMb * kMb / n);
    return 0;
}
