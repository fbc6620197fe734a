#include "platform/os/locale_formats.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace os {
namespace {

// The locale's long time format without its time zone (Qt's long format adds
// one; the system's long time is the time of day with its seconds).
QString longTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    return out.trimmed();
}

}  // namespace

std::string longTimeText(const LocalDateTime& when) {
    const QLocale locale = QLocale::system();
    return locale.toString(QTime(when.hour, when.minute, when.second), longTimeFormat(locale))
        .toStdString();
}

std::string shortDateText(const LocalDateTime& when) {
    return QLocale::system()
        .toString(QDate(when.year, when.month, when.day), QLocale::ShortFormat)
        .toStdString();
}

}  // namespace os
