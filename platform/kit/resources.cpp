#include "platform/kit/resources.h"

#include <QDir>
#include <map>

namespace kit {
namespace {

std::map<std::string, std::string>& resources() {
    static std::map<std::string, std::string> r;
    return r;
}

}  // namespace

void setResource(const std::string& name, const std::string& file) {
    if (file.empty()) {
        resources().erase(name);
    } else {
        resources()[name] = file;
    }
}

std::string resolveResource(const std::string& name) {
    if (name.empty()) return {};
    if (const auto it = resources().find(name); it != resources().end()) {
        if (QFileInfo::exists(QString::fromStdString(it->second))) return it->second;
    }
    const QString wanted = QString::fromStdString(name);
    const QDir dir(QDir::currentPath());
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry).toStdString();
    }
    return {};
}

}  // namespace kit
