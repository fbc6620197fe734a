#include "platform/kit/text_room.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace kit::detail {
namespace {

struct TextArea {
    QString text;
    QRect area;  // where the text is laid out, in the window's client coordinates
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

QRect buttonArea(QWidget* widget, QStyle::SubElement element, const QString& text) {
    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = text;
    return widget->style()->subElementRect(element, &option, widget);
}

bool areaOf(const Control& c, TextArea& out) {
    QWidget* widget = c.widget.data();
    QRect local;
    switch (c.kind) {
        case Kind::Label: {
            const auto* label = static_cast<QLabel*>(widget);
            out.text = label->text();
            out.align = label->alignment();
            local = label->contentsRect();
            break;
        }
        case Kind::Button:
            out.text = static_cast<QPushButton*>(widget)->text();
            out.align = Qt::AlignHCenter | Qt::AlignVCenter;
            local = buttonArea(widget, QStyle::SE_PushButtonContents, out.text);
            break;
        case Kind::CheckBox:
            out.text = static_cast<QCheckBox*>(widget)->text();
            local = buttonArea(widget, QStyle::SE_CheckBoxContents, out.text);
            break;
        default:
            return false;
    }
    out.area = local.translated(widget->pos());
    return !out.text.isEmpty();
}

int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The rows a text's line takes: one line's height, placed in its area as aligned.
std::pair<int, int> lineBand(const TextArea& t, int lineHeight) {
    int top = t.area.top();
    if (t.align & Qt::AlignVCenter) top += (t.area.height() - lineHeight) / 2;
    if (t.align & Qt::AlignBottom) top = t.area.bottom() + 1 - lineHeight;
    return {top, top + lineHeight};
}

// The rows a control covers: a label only its text's line, any other its box.
std::pair<int, int> rowsCovered(const Control& c) {
    TextArea t;
    if (c.kind == Kind::Label && areaOf(c, t))
        return lineBand(t, QFontMetrics(c.widget->font()).height());
    const QRect r = c.widget->geometry();
    return {r.top(), r.bottom() + 1};
}

}  // namespace

std::vector<CutText> cutTexts(const WindowRec& w) {
    std::vector<CutText> out;
    const int clientWidth = w.widget->client()->width();
    for (const auto& c : w.controls) {
        if (!c->widget || c->widget->isHidden()) continue;
        TextArea t;
        if (!areaOf(*c, t)) continue;
        const QFontMetrics metrics(c->widget->font());
        const int need = widestLine(metrics, t.text);
        int room = std::min(t.area.right() + 1, clientWidth) - t.area.left();
        if (t.align & Qt::AlignLeft) {
            const auto [top, bottom] = lineBand(t, metrics.height());
            for (const auto& other : w.controls) {
                if (other == c || !other->widget || other->widget->isHidden()) continue;
                const int left = other->widget->x() - t.area.left();
                if (left <= 0 || left >= room) continue;
                const auto [otherTop, otherBottom] = rowsCovered(*other);
                if (otherTop < bottom && otherBottom > top) room = left;
            }
        }
        if (need > room) out.push_back({c->name, need, room});
    }
    return out;
}

}  // namespace kit::detail
