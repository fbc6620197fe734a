#include "platform/kit/fonts.h"

#include <QStringList>

namespace kit::detail {

int pixelsOfPoints(int points) {
    return (points * 96 + 36) / 72;
}

QFont withFont(QFont base, const Font& font) {
    if (!font.family.empty()) base.setFamily(QString::fromStdString(font.family));
    if (font.size > 0) base.setPixelSize(pixelsOfPoints(font.size));
    base.setBold(font.bold);
    base.setItalic(font.italic);
    return base;
}

void installFontSubstitutes() {
    const QStringList arialMetric = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    for (const char* family : {"Arial", "MS Sans Serif"})
        QFont::insertSubstitutions(QString::fromLatin1(family), arialMetric);
}

}  // namespace kit::detail
