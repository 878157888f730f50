/*
 * Sends modal dialogs through one exec(), which either runs the dialog's own event loop or asks
 * the installed answer, and counts the open runs. The message-box runner handed to the parameter
 * processor stores a box's key as a property at creation and reads it back when the box is run, so
 * creation, run and disposal can be separate calls.
 */
#include "modaldialog.h"

#include "dialog_factory.h"
#include "dialog_msgbox.h"
#include "dialog_scene.h"
#include "homewindowaccess.h"
#include "paraprocess.h"

#include <QDialog>
#include <QVariant>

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
    // The destructor lowers the count on each way out, an exception from the answer included.
    // Nested runs add up: a notice over a notice gives 2.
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

namespace {

const char* const kKeyProperty = "modalKey";

class MessageBoxRunner : public DialogRunner {
public:
    dialog_msgBox* Create(QWidget* parent, const ST_DialogInfo& info, const QString& text) override
    {
        return CreateFor(static_cast<ENUM_MenuIndex>(MODAL_KEY_NONE), parent, info, text);
    }
    dialog_msgBox* CreateFor(ENUM_MenuIndex key, QWidget* parent, const ST_DialogInfo& info,
                             const QString& text) override
    {
        auto* box = new dialog_msgBox(parent, info.text, static_cast<ENUM_MsgBoxBtnType>(info.buttonType),
                                      static_cast<unsigned int>(info.timeout), text);
        box->setProperty(kKeyProperty, static_cast<int>(key));
        return box;
    }
    int Exec(dialog_msgBox* box) override
    {
        // The key travels with the box. Without the property toInt() would give 0, so boxes run
        // here have to come from CreateFor().
        return box == nullptr ? -1 : ModalDialog::exec(box, box->property(kKeyProperty).toInt());
    }
    int RunScene(QWidget* parent, const SceneChoice& c) override
    {
        Dialog_scene dialog(parent, c.title, c.icons[0], c.labels[0], c.icons[1], c.labels[1], c.icons[2], c.labels[2],
                            c.icons[3], c.labels[3], c.disabled, static_cast<unsigned char>(c.first));
        const int chosen = ModalDialog::exec(&dialog, MODAL_KEY_SCENE);
        // Results outside 1 to 4, such as an answer's -1, count as no choice.
        return chosen >= 1 && chosen <= 4 ? chosen : 0;
    }
    void Dispose(dialog_msgBox* box, bool later) override
    {
        if (box == nullptr)
            return;
        // deleteLater() waits for the event loop, as a box still inside one of its own handlers
        // needs.
        if (later)
            box->deleteLater();
        else
            delete box;
    }
    bool ProductionTestRunning() const override { return Factory::m_cur_step != FACTORY_STEP_NONE; }
};

} // namespace

DialogRunner* ModalDialog::messageBoxRunner()
{
    static MessageBoxRunner runner;
    return &runner;
}

void ModalDialog::installMessageBoxRunner() { ParaProcess::SetDialogRunner(messageBoxRunner()); }

void ModalDialog::removeMessageBoxRunner()
{
    if (ParaProcess::dialogRunner() == messageBoxRunner())
        ParaProcess::SetDialogRunner(nullptr);
}

} // namespace ZORV
