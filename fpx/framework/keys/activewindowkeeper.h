#pragma once
// Panel keys go to the active window. On the device the window system makes the top window active whenever the
// active one goes (a dialog closes); on the host's offscreen platform nothing does, so that after the first dialog
// no window would be active and every later key would be dropped. Installed on the host, this keeper plays the
// window system's part: when no window is active it activates the top visible panel window, the one shown or
// activated last.
// A window that takes no input (shown without activating, or not accepting focus) is never made active.

#include <QList>
#include <QObject>
#include <QPointer>

class QApplication;
class QWidget;

namespace ZORV {

class ActiveWindowKeeper : public QObject {
    Q_OBJECT

public:
    // Installs the keeper on the application (once; later calls do nothing).
    static void install(QApplication* app);
    // Tests: the keeper removed again.
    static void uninstall();

    // The active window; with the keeper installed and no window active, the top visible panel window is made
    // active first. Null when there is none. GUI thread only.
    static QWidget* activeWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ActiveWindowKeeper(QObject* parent);
    // The top visible window that takes input, or null.
    QWidget* topWindow() const;
    void keepOneActive();

    QList<QPointer<QWidget>> m_shown; // top-level windows in the order they were last shown or activated, top last
    bool m_checkQueued = false;

    static ActiveWindowKeeper* s_keeper;
};

} // namespace ZORV
