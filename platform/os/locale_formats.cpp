#include "platform/os/locale_formats.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace os {

std::string longTimeText(const LocalDateTime& when) {
    return QLocale::system()
        .toString(QTime(when.hour, when.minute, when.second), QLocale::LongFormat)
        .toStdString();
}

std::string shortDateText(const LocalDateTime& when) {
    return QLocale::system()
        .toString(QDate(when.year, when.month, when.day), QLocale::ShortFormat)
        .toStdString();
}

}  // namespace os
