#pragma once
// Every modal dialog of the panel is run through here (home-window notices, the production test's result box,
// and later the start-up and menu dialogs), so that a test answers each dialog by its key without a nested event
// loop of its own and sees which dialogs were shown.

#include <QString>

#include <functional>

class QDialog;

namespace ZORV {

class DialogRunner;

// The key a dialog is run under: its row in the dialog table, or one of these for the dialogs without a row.
enum ENUM_ModalKey : int {
    MODAL_KEY_NONE = -1,
    MODAL_KEY_LANGUAGE = -2,   // first-start language choice
    MODAL_KEY_WAIT = -3,       // the one-second wait notice
    MODAL_KEY_SCENE = -4,      // scene-operation choice
    MODAL_KEY_SYNC_PLAIN = -5, // the synchronisation box of a row that is not a message box
};

class ModalDialog {
public:
    // What a test answers in place of the dialog's own event loop: the result exec() would have returned.
    using Answer = std::function<int(QDialog* dialog, int key)>;

    // Runs `dialog` with exec() and returns its result; with an answer installed the dialog is not shown and the
    // answer's result is returned instead. A null dialog gives -1.
    static int exec(QDialog* dialog, int key);

    // How many runs are open now, nested ones counted (each notice that opens while another is up adds one).
    static int depth();

    // Tests: installs (or, with an empty function, removes) the answer.
    static void setAnswer(Answer answer);

    // The parameter processor's maker of message boxes: real dialog_msgBox boxes, each run here under its
    // dialog-table row, so that the answers above reach the processor's dialogs too. Installed into the processor
    // when the video-controller home window is built; removed again only by tests.
    static DialogRunner* messageBoxRunner();
    static void installMessageBoxRunner();
    static void removeMessageBoxRunner();
};

} // namespace ZORV
