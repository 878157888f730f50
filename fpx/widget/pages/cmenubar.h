#pragma once
// A bar of an icon, a translated title and a push button side by side.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace ZORV {

class CMenuBar : public QWidget {
public:
    // `iconPath` a resource image; `title` a text key of the context "MainWindow".
    CMenuBar(QString iconPath, QString title, QWidget* parent);

    QLabel* iconLabel() const { return m_icon; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* button() const { return m_button; }

private:
    QLabel* m_icon;
    QLabel* m_title;
    QPushButton* m_button;
};

} // namespace ZORV
