/*
 * A modal run that ends itself: exec() starts the timer first, because QDialog::exec() blocks
 * until the timer's slot calls done(2).
 */
#include "dialog_wait_english.h"

#include "ui_dialog_wait_english.h"

#include <QTimer>

Dialog_Wait_English::Dialog_Wait_English(QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_Wait_English)
{
    ui->setupUi(this);
}

Dialog_Wait_English::~Dialog_Wait_English() { delete ui; }

int Dialog_Wait_English::exec()
{
    QTimer::singleShot(kShowMs, this, &Dialog_Wait_English::slot_CloseDialog);
    return QDialog::exec();
}

void Dialog_Wait_English::slot_CloseDialog() { done(2); }
