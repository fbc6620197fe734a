#include "docview/card_snapshot.h"

#include <QDir>
#include <QFileInfo>

#include "platform/os/files.h"

namespace docview {
namespace {

// Card files are small; a larger file is not a card file and is left out.
constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

// A FIFO or a device in the card folder is no card file either.
std::optional<QByteArray> readCardFile(const QString& path) {
    const auto read = os::readSmallFile(path.toStdString(), kMaxFileBytes);
    if (!read) return std::nullopt;
    return QByteArray(read.value.data(), static_cast<qsizetype>(read.value.size()));
}

}  // namespace

CardSnapshot CardSnapshot::take(const std::string& pagePath) {
    CardSnapshot s;
    const QFileInfo page(QString::fromStdString(pagePath));
    if (auto bytes = readCardFile(page.filePath())) s.page_ = std::move(*bytes);
    const QDir folder = page.dir();
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (!name.startsWith(QStringLiteral("draw_1."), Qt::CaseInsensitive)) continue;
        if (auto bytes = readCardFile(folder.filePath(name))) s.pictures_[name.toLower()] = *bytes;
    }
    return s;
}

std::optional<QByteArray> CardSnapshot::file(const QString& name) const {
    const QString key = name.toLower();
    if (key == pageName()) return page_;
    const auto it = pictures_.find(key);
    if (it == pictures_.end()) return std::nullopt;
    return it->second;
}

}  // namespace docview
