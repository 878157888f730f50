/*
 * Keeps a picture and a text dump of the window on screen up to date, driven by the application's
 * own events. An event filter on the application remembers the window shown last and arms a
 * single-shot timer; when it fires, take() grabs the window, compares picture and texts with those
 * kept from the last change, and writes both files if either differs. The timer merges a burst of
 * events into one grab, and m_taking keeps events raised by the grab from arming it again.
 */
#include "panelsnapshot.h"

#include "devicepath.h"

#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QTextStream>
#include <QWidget>

#include <algorithm>

namespace ZORV {

namespace {

bool replaceFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Replaced whole: a reader never sees half a picture.
    QSaveFile file(path);
    // When writing falls short, QSaveFile is destroyed without commit() and drops its temporary
    // file, so the previous file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

QString labelTexts(QWidget* window)
{
    QString out;
    QTextStream s(&out);
    s << "window=" << window->metaObject()->className() << '\n';
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // simplified() folds line breaks inside a label into single spaces, which keeps each label
        // on one line of the dump.
        if (label->isVisibleTo(window) && !label->text().isEmpty())
            s << label->objectName() << '=' << label->text().simplified() << '\n';
    }
    return out;
}

} // namespace

PanelSnapshot::PanelSnapshot(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { take(); });
}

PanelSnapshot* PanelSnapshot::start(QApplication* app)
{
    static PanelSnapshot* snapshot = nullptr;
    if (snapshot == nullptr) {
        snapshot = new PanelSnapshot(app);
        app->installEventFilter(snapshot);
        // Arms the timer for windows that were already showing before the filter was installed.
        snapshot->changed();
    }
    return snapshot;
}

QString PanelSnapshot::picturePath() { return QString::fromStdString(zorv::devicePath("/var/sim/panel.png")); }

QString PanelSnapshot::textPath() { return QString::fromStdString(zorv::devicePath("/var/sim/panel.txt")); }

QWidget* PanelSnapshot::windowOnScreen() const
{
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active->isVisible())
        return active;
    // m_lastShown is a QPointer and turns null when its widget is deleted, so a closed dialog
    // cannot leave a dangling pointer here.
    if (m_lastShown != nullptr && m_lastShown->isVisible())
        return m_lastShown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() != Qt::ToolTip)
            return w;
    }
    return nullptr;
}

bool PanelSnapshot::eventFilter(QObject* watched, QEvent* event)
{
    if (m_taking || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        if (widget->isWindow())
            m_lastShown = widget;
        changed();
        break;
    case QEvent::UpdateRequest: // a repaint of a window is due
    case QEvent::Hide:
    case QEvent::WindowActivate:
        if (widget->isWindow())
            changed();
        break;
    default:
        break;
    }
    return false;
}

void PanelSnapshot::changed()
{
    // A running timer is left alone: restarting it on each event would let a steady stream of
    // repaints put the picture off for ever.
    if (m_timer.isActive())
        return;
    // With the last grab 50 ms ago the wait is 200 - 50 = 150 ms; after 300 ms, or before any
    // grab, it is 0 and the timer fires once control is back in the event loop.
    const qint64 since = m_sinceLast.isValid() ? m_sinceLast.elapsed() : kMinIntervalMs;
    // After the repaint itself, and never sooner than the interval after the last picture.
    m_timer.start(static_cast<int>(std::max<qint64>(0, kMinIntervalMs - since)));
}

bool PanelSnapshot::take()
{
    QWidget* window = windowOnScreen();
    if (window == nullptr)
        return false;
    m_taking = true;
    const QImage picture = window->grab().toImage();
    const QString texts = labelTexts(window);
    m_taking = false;
    // Counted from every grab, also one that turns out unchanged, since the grab itself is the
    // cost being limited.
    m_sinceLast.start();
    if (picture == m_picture && texts == m_texts)
        return false;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    const bool written = replaceFile(picturePath(), png) && replaceFile(textPath(), texts.toUtf8());
    if (!written)
        qDebug() << "snapshot: cannot write" << picturePath();
    m_picture = picture;
    m_texts = texts;
    return written;
}

} // namespace ZORV
