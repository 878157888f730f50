#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSaveFile>
#include <QWidget>

#include <ctime>

namespace ZORV {

namespace {

bool g_stamped = false; // the GUI thread's

// Watches the whole application, not the window alone: a window covered by an opaque child (a central widget with
// a picture behind it) gets no paint event of its own, only its children do.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, QString path) : QObject(window), m_window(window), m_path(std::move(path)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The object first: an event for another object may have been posted by another thread.
        if (watched == nullptr || !watched->isWidgetType() || m_posted || g_stamped)
            return false;
        if (event->type() == QEvent::Paint && static_cast<QWidget*>(watched)->window() == m_window) {
            m_posted = true;
            qApp->removeEventFilter(this);
            // Ahead of the posted events already waiting: the stamp follows the paint, not other work.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    void customEvent(QEvent* event) override
    {
        if (event->type() != QEvent::User || g_stamped)
            return;
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        g_stamped = true;
        const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        // Written whole or not at all: the reader polls for the file.
        QSaveFile file(m_path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray::number(ns) + '\n');
            file.commit();
        }
    }

private:
    QWidget* m_window;
    QString m_path;
    bool m_posted = false;
};

} // namespace

void WatchFirstPaint(QWidget* window)
{
    const QString path = qEnvironmentVariable(kFirstPaintFileVariable);
    if (window == nullptr || path.isEmpty() || g_stamped || qApp == nullptr)
        return;
    qApp->installEventFilter(new FirstPaint(window, path));
}

} // namespace ZORV
