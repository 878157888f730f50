#pragma once
// Host only (fpx -snapshot): the panel's picture for a person watching the simulated device, and its texts for
// the tests that drive it. The window on screen (the active one, else the one shown last) is written to
// "/var/sim/panel.png", and the texts of its visible labels, one "name=text" line each under a first line
// "window=<class>", to "/var/sim/panel.txt", both under the device root, each replaced whole. A new picture is
// taken only after the panel asked to be repainted, at most five times a second: an idle panel costs nothing.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QApplication;
class QWidget;

namespace ZORV {

class PanelSnapshot : public QObject {
    Q_OBJECT

public:
    static constexpr int kMinIntervalMs = 200;

    // Starts watching the application's windows (once).
    static PanelSnapshot* start(QApplication* app);

    static QString picturePath();
    static QString textPath();

    // The window on screen now, or null.
    QWidget* windowOnScreen() const;
    // Writes the picture and the texts now when either changed; whether something was written.
    bool take();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PanelSnapshot(QObject* parent);
    void changed();

    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    bool m_taking = false;
    QPointer<QWidget> m_lastShown;
    QImage m_picture;
    QString m_texts;
};

} // namespace ZORV
