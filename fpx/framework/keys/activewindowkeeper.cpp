#include "activewindowkeeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ZORV {

ActiveWindowKeeper* ActiveWindowKeeper::s_keeper = nullptr;

namespace {

bool takesInput(const QWidget* w)
{
    return w != nullptr && w->isWindow() && w->isVisible() && !w->testAttribute(Qt::WA_ShowWithoutActivating)
           && !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && w->windowType() != Qt::ToolTip;
}

} // namespace

ActiveWindowKeeper::ActiveWindowKeeper(QObject* parent) : QObject(parent) {}

void ActiveWindowKeeper::install(QApplication* app)
{
    if (s_keeper != nullptr || app == nullptr)
        return;
    s_keeper = new ActiveWindowKeeper(app);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            s_keeper->m_shown.append(w);
    }
    app->installEventFilter(s_keeper);
}

void ActiveWindowKeeper::uninstall()
{
    delete s_keeper;
    s_keeper = nullptr;
}

QWidget* ActiveWindowKeeper::activeWindow()
{
    // Checked here as well: a key may come before the keeper's own check after a window went.
    if (s_keeper != nullptr && QApplication::activeWindow() == nullptr)
        s_keeper->keepOneActive();
    return QApplication::activeWindow();
}

bool ActiveWindowKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // Only windows matter, and the object is looked at first: an event for another object may have been made by
    // another thread (a queued call), ordered before this read only by Qt's own queue lock, which the thread
    // sanitizer cannot follow.
    if (watched == nullptr || !watched->isWidgetType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Hide
        && type != QEvent::WindowDeactivate)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || !w->isWindow())
        return false;
    if (type == QEvent::Show || type == QEvent::WindowActivate) {
        // Shown or activated: on top.
        m_shown.removeAll(w);
        m_shown.append(w);
    } else if (!m_checkQueued) {
        // The window system's own deactivation may still be on its way: look once it has been handled.
        m_checkQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_checkQueued = false;
            keepOneActive();
        });
    }
    return false;
}

QWidget* ActiveWindowKeeper::topWindow() const
{
    for (int i = m_shown.size() - 1; i >= 0; --i) {
        QWidget* w = m_shown[i];
        if (takesInput(w))
            return w;
    }
    return nullptr;
}

void ActiveWindowKeeper::keepOneActive()
{
    m_shown.removeAll(nullptr);
    if (QApplication::activeWindow() != nullptr)
        return;
    QWidget* top = topWindow();
    if (top == nullptr)
        return;
    top->activateWindow();
    QApplication::setActiveWindow(top);
}

} // namespace ZORV
