/*
 * Fills the bar once, at construction: both texts are translated there, so a later language change
 * does not reach them by itself.
 */
#include "cmenubar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace ZORV {

CMenuBar::CMenuBar(QString iconPath, QString title, QWidget* parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_title(new QLabel(this)), m_button(new QPushButton(this))
{
    m_icon->setPixmap(QPixmap(iconPath));
    // A key without a translation is shown as it is.
    m_title->setText(QCoreApplication::translate("MainWindow", title.toUtf8().constData()));
    m_button->setText(QCoreApplication::translate("MainWindow", "push"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    layout->addWidget(m_button);
}

} // namespace ZORV
