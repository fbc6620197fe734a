#include "platform/pdf/testing/pdf_tools.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <sstream>

namespace pdf::testing {
namespace {

std::string run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput().toStdString();
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

int pageCount(const std::string& file) {
    const std::string pages = infoField(file, "Pages");
    return pages.empty() ? -1 : std::stoi(pages);
}

std::string infoField(const std::string& file, const std::string& field) {
    std::istringstream in(run("pdfinfo", {"-isodates", q(file)}));
    const std::string key = field + ":";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0) continue;
        const std::size_t start = line.find_first_not_of(' ', key.size());
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

std::string layoutText(const std::string& file, int first, int last) {
    QStringList args{"-layout", "-enc", "UTF-8"};
    if (first > 0) args << "-f" << QString::number(first);
    if (last > 0) args << "-l" << QString::number(last);
    args << q(file) << "-";
    return run("pdftotext", args);
}

std::string lineWith(const std::string& text, const std::string& needle) {
    const std::size_t at = text.find(needle);
    if (at == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', at);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    return text.substr(from, text.find('\n', at) - from);
}

std::vector<FontRow> fonts(const std::string& file) {
    std::istringstream in(run("pdffonts", {q(file)}));
    std::vector<FontRow> rows;
    bool body = false;
    for (std::string line; std::getline(in, line);) {
        if (!body) {
            body = line.rfind("----", 0) == 0;
            continue;
        }
        // name, type (may hold blanks), encoding, emb, sub, uni, object, generation
        const std::vector<std::string> w = words(line);
        if (w.size() < 8) continue;
        FontRow row;
        row.name = w.front();
        for (std::size_t i = 1; i + 6 < w.size(); ++i)
            row.type += (row.type.empty() ? "" : " ") + w[i];
        row.embedded = w[w.size() - 5] == "yes";
        rows.push_back(row);
    }
    return rows;
}

int Raster::ink(double left, double top, double right, double bottom) const {
    const double scale = dpi / 72.0;
    const int x0 = std::max(0, static_cast<int>(left * scale));
    const int y0 = std::max(0, static_cast<int>(top * scale));
    const int x1 = std::min(width, static_cast<int>(right * scale));
    const int y1 = std::min(height, static_cast<int>(bottom * scale));
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixels[static_cast<std::size_t>(y) * width + x] < 128) ++dark;
    return dark;
}

Raster render(const std::string& file, int page, double dpi) {
    const std::string pgm =
        run("pdftoppm", {"-gray", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                         QString::number(page), q(file)});
    // P5 <width> <height> <maxval> and one byte a pixel.
    std::istringstream in(pgm);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    Raster r;
    if (magic != "P5" || w <= 0 || h <= 0 || max != 255) return r;
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    if (pgm.size() < start + static_cast<std::size_t>(w) * h) return r;
    r.width = w;
    r.height = h;
    r.dpi = dpi;
    r.pixels.assign(pgm.begin() + static_cast<std::ptrdiff_t>(start), pgm.end());
    return r;
}

}  // namespace pdf::testing
