#include "textfit.h"

#include "zorvobject.h"

#include <QAbstractButton>
#include <QBrush>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextOption>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace zorv::fpxtest {

namespace {

// Something a widget draws: a text (with the room its widget gives it) or a picture, in window coordinates.
struct Drawn {
    const QWidget* widget = nullptr;
    QString text;  // empty for a picture
    QRect ink;     // where it draws
    QRect room;    // a text's room in its widget
    QRect visible; // the part of the widget that the widgets around it leave visible
    bool face = false; // a button's face: texts beside it keep off it; it may reach the window's edge
};

QString rectText(const QRect& r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The widget by the row or window it belongs to ("row 258 > ipLineEdit", "MainWindow > labSynName").
QString nameOf(const QWidget* w, const QWidget* window)
{
    QString owner;
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        if (const auto* o = dynamic_cast<const ZORV::ZorvObject*>(p)) {
            if (p != window) {
                owner = QStringLiteral("%1 %2").arg(QLatin1String(p->metaObject()->className())).arg(o->objectIndex());
                break;
            }
        }
        if (p == window)
            break;
    }
    const QString own = w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
    return owner.isEmpty() ? own : owner + QStringLiteral(" > ") + own;
}

// The part of `w` that its ancestors up to `window` leave visible, in window coordinates.
QRect visibleIn(const QWidget* w, const QWidget* window)
{
    QRect r = w->rect();
    for (const QWidget* p = w; p != window && p->parentWidget() != nullptr; p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r;
}

QRect toWindow(const QWidget* w, const QWidget* window, const QRect& r)
{
    return r.translated(w->mapTo(window, QPoint(0, 0)));
}

// Where a drawing made in `room` (widget coordinates) puts ink, drawn without a clip on a transparent ground
// reaching `reach` pixels beyond the room on every side.
QRect inkOfDrawing(const QRect& room, int reach, const std::function<void(QPainter&)>& draw)
{
    QImage image(room.size() + QSize(2 * reach, 2 * reach), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(reach - room.x(), reach - room.y());
        painter.setPen(Qt::black);
        draw(painter);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.translated(room.x() - reach, room.y() - reach);
}

// How far a text may reach beyond its room: its whole width and height.
int reachOf(const QFontMetrics& fm, const QString& text)
{
    return fm.horizontalAdvance(text) + fm.lineSpacing() * (text.count(QLatin1Char('\n')) + 2);
}

// The ink of a plain text that `font` draws in `room` with `flags`, as a label or a button draws it.
QRect inkOfText(const QFont& font, const QRect& room, int flags, const QString& text)
{
    return inkOfDrawing(room, reachOf(QFontMetrics(font), text), [&](QPainter& p) {
        p.setFont(font);
        p.drawText(room, flags | Qt::TextDontClip, text); // what the text needs, not what the room lets through
    });
}

// Where a picture drawn into `at` is not transparent.
QRect inkOfPicture(const QPixmap& pixmap, const QRect& at)
{
    return inkOfDrawing(at, 0, [&](QPainter& p) { p.drawPixmap(at, pixmap); });
}

QPixmap pixmapOfLabel(const QLabel* label)
{
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    return label->pixmap(Qt::ReturnByValue);
#else
    return label->pixmap() == nullptr ? QPixmap() : *label->pixmap();
#endif
}

// The room QLabel gives its text or picture: its contents less its margin and indent.
QRect labelRoom(const QLabel* label)
{
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        const Qt::Alignment a = label->alignment();
        if (a & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (a & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (a & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return room;
}

bool isRichText(const QLabel* label)
{
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

void addLabel(const QLabel* label, QList<Drawn>& drawn)
{
    const QRect room = labelRoom(label);
    const QPixmap pixmap = pixmapOfLabel(label);
    if (!pixmap.isNull()) {
        const QRect at = label->hasScaledContents()
                             ? room
                             : label->style()->itemPixmapRect(room, int(label->alignment()), pixmap);
        const QRect ink = inkOfPicture(pixmap, at);
        if (!ink.isEmpty())
            drawn.append({label, QString(), ink, room, QRect()});
    }
    if (label->text().isEmpty())
        return;
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    QRect ink;
    if (isRichText(label)) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(label->font());
        doc.setDefaultTextOption(QTextOption(label->alignment() & Qt::AlignHorizontal_Mask));
        doc.setHtml(label->text());
        doc.setTextWidth(label->wordWrap() ? room.width() : doc.idealWidth());
        // Placed in the room as QLabel places it: by the alignment, never left of or above the room.
        const QSize size = doc.size().toSize();
        QPoint at = room.topLeft();
        if (label->alignment() & Qt::AlignVCenter)
            at.ry() += std::max(0, (room.height() - size.height()) / 2);
        else if (label->alignment() & Qt::AlignBottom)
            at.ry() += std::max(0, room.height() - size.height());
        if (!label->wordWrap() && (label->alignment() & Qt::AlignHCenter))
            at.rx() += std::max(0, (room.width() - size.width()) / 2);
        else if (!label->wordWrap() && (label->alignment() & Qt::AlignRight))
            at.rx() += std::max(0, room.width() - size.width());
        ink = inkOfDrawing(room, size.width() + size.height(), [&](QPainter& p) {
            p.translate(at);
            doc.drawContents(&p);
        });
    } else {
        ink = inkOfText(label->font(), room, flags, label->text());
    }
    if (!ink.isEmpty())
        drawn.append({label, label->text(), ink, room, QRect()});
}

void addButton(const QAbstractButton* button, QList<Drawn>& drawn)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        // A push button draws its face over its whole rectangle (a bevel, a frame or a fill), text or not.
        if (!push->isFlat())
            drawn.append({button, QString(), button->rect(), button->rect(), QRect(), true});
    }
    QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (!option.icon.isNull()) {
        const QPixmap pixmap = option.icon.pixmap(option.iconSize, button->isEnabled() ? QIcon::Normal : QIcon::Disabled);
        QRect at(QPoint(0, 0), pixmap.size() / pixmap.devicePixelRatio());
        if (option.text.isEmpty()) {
            at.moveCenter(room.center());
        } else {
            // An icon beside a text stands left of it; the text has the rest.
            at.moveTopLeft(QPoint(room.left(), room.center().y() - at.height() / 2));
            room.setLeft(at.right() + 5);
        }
        const QRect ink = inkOfPicture(pixmap, at);
        if (!ink.isEmpty())
            drawn.append({button, QString(), ink, room, QRect()});
    }
    if (option.text.isEmpty())
        return;
    const QRect ink = inkOfText(button->font(), room, Qt::AlignCenter | Qt::TextShowMnemonic, option.text);
    if (!ink.isEmpty())
        drawn.append({button, option.text, ink, room, QRect()});
}

// A picture a widget shows as its background, unless it is the window's ground: one that covers the whole window.
void addBackground(const QWidget* w, const QWidget* window, QList<Drawn>& drawn)
{
    if (w == window || !w->autoFillBackground())
        return;
    const QBrush brush = w->palette().brush(w->backgroundRole());
    if (brush.style() != Qt::TexturePattern)
        return;
    const QRect ink = inkOfDrawing(w->rect(), 0, [&](QPainter& p) { p.fillRect(w->rect(), brush); });
    if (toWindow(w, window, ink).contains(window->rect()))
        return;
    if (!ink.isEmpty())
        drawn.append({w, QString(), ink, w->rect(), QRect()});
}

bool within(const QWidget* w, const QList<QWidget*>& subjects)
{
    if (subjects.isEmpty())
        return true;
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        if (subjects.contains(const_cast<QWidget*>(p)))
            return true;
    }
    return false;
}

QString shown(const Drawn& d) { return d.text.isEmpty() ? QStringLiteral("its picture") : '"' + d.text + '"'; }

} // namespace

QStringList unreadableTexts(QWidget* window, const QString& where, const QList<QWidget*>& subjects)
{
    window->ensurePolished();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    QList<Drawn> drawn;
    for (QWidget* w : widgets) {
        if (w != window && !w->isVisibleTo(window))
            continue;
        const QRect visible = visibleIn(w, window);
        if (visible.isEmpty())
            continue;
        QList<Drawn> own;
        addBackground(w, window, own);
        if (const auto* label = qobject_cast<const QLabel*>(w))
            addLabel(label, own);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            addButton(button, own);
        for (Drawn& d : own) {
            d.ink = toWindow(w, window, d.ink);
            d.room = toWindow(w, window, d.room);
            d.visible = visible;
            drawn.append(d);
        }
    }

    QStringList unreadable;
    // Nothing runs into the edge of the screen (or of the dialog) but what covers it.
    const QRect inside = window->rect().adjusted(1, 1, -1, -1);
    for (const Drawn& d : drawn) {
        if (!d.face && within(d.widget, subjects) && !(d.ink & d.visible).isEmpty() && !inside.contains(d.ink & d.visible)
            && !(d.ink & d.visible).contains(window->rect()))
            unreadable << where + QStringLiteral(": ") + nameOf(d.widget, window) + QLatin1Char(' ') + shown(d)
                              + QStringLiteral(" runs into the edge of the window at ") + rectText(d.ink & d.visible);
    }
    for (int i = 0; i < drawn.size(); ++i) {
        const Drawn& text = drawn[i];
        if (text.text.isEmpty() || !within(text.widget, subjects))
            continue;
        const QString who = where + QStringLiteral(": ") + nameOf(text.widget, window) + QStringLiteral(" \"")
                            + text.text + QStringLiteral("\"");
        if (!text.room.contains(text.ink)) {
            unreadable << who + QStringLiteral(" needs ") + rectText(text.ink) + QStringLiteral(", has ")
                              + rectText(text.room);
            continue;
        }
        if (!text.visible.contains(text.ink)) {
            unreadable << who + QStringLiteral(" needs ") + rectText(text.ink) + QStringLiteral(", shows ")
                              + rectText(text.visible);
            continue;
        }
        // A pixel of space on either side: a text that touches what stands beside it reads as one with it.
        const QRect reach = text.ink.adjusted(-1, 0, 1, 0);
        for (int j = 0; j < drawn.size(); ++j) {
            const Drawn& other = drawn[j];
            if (j == i || other.widget == text.widget || other.widget->isAncestorOf(text.widget))
                continue; // what a text is written on is its ground
            if (!other.text.isEmpty() && j < i && within(other.widget, subjects))
                continue; // a pair of texts is told once
            if (reach.intersects(other.ink & other.visible))
                unreadable << who + QStringLiteral(" runs into ") + shown(other) + QStringLiteral(" of ")
                                  + nameOf(other.widget, window);
        }
    }
    return unreadable;
}

} // namespace zorv::fpxtest
