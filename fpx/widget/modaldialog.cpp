#include "modaldialog.h"

#include <QDialog>

namespace ZORV {

namespace {

// GUI thread only, like every dialog.
ModalDialog::Answer g_answer;
int g_depth = 0;

} // namespace

int ModalDialog::exec(QDialog* dialog, int key)
{
    if (dialog == nullptr)
        return -1;
    struct Depth {
        Depth() { ++g_depth; }
        ~Depth() { --g_depth; }
    } depth;
    if (g_answer) {
        // A copy: the answer may install another one while it runs.
        const Answer answer = g_answer;
        return answer(dialog, key);
    }
    return dialog->exec();
}

int ModalDialog::depth() { return g_depth; }

void ModalDialog::setAnswer(Answer answer) { g_answer = std::move(answer); }

} // namespace ZORV
