/*
 * Runs the notice modally and lets a single-shot timer end it with result 2, so the caller gets
 * control back without input.
 */
#include "dialog_wait_chinese.h"

#include "ui_dialog_wait_chinese.h"

#include <QTimer>

Dialog_Wait_Chinese::Dialog_Wait_Chinese(QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_Wait_Chinese)
{
    ui->setupUi(this);
}

Dialog_Wait_Chinese::~Dialog_Wait_Chinese() { delete ui; }

int Dialog_Wait_Chinese::exec()
{
    QTimer::singleShot(kShowMs, this, &Dialog_Wait_Chinese::slot_CloseDialog);
    return QDialog::exec();
}

void Dialog_Wait_Chinese::slot_CloseDialog() { done(2); }
