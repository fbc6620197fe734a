#include "platform/kit/text.h"

#include "platform/text/codepage.h"

namespace kit {

std::string cp(std::string_view utf8Text) {
    return text::utf8ToCp1251(utf8Text);
}

std::string utf8(std::string_view cp1251) {
    return text::cp1251ToUtf8(cp1251);
}

QString toQt(std::string_view cp1251) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1251.size()));
    for (unsigned char c : cp1251) {
        out.append(QChar(static_cast<char16_t>(text::cp1251ToUnicode(c))));
    }
    return out;
}

std::string fromQt(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return text::utf8ToCp1251(std::string_view(bytes.constData(), bytes.size()));
}

}  // namespace kit
