#pragma once
// What a person could not read on one of the panel's screens: a text of a label or a button that its widget cuts
// (wider or taller than the room the widget gives it, or than what the widgets around it leave visible), and a
// text that runs into what another widget draws (a picture, or another text). Measured with the metrics of each
// widget's own font after its style sheet is applied: a text by the ink of its glyphs, a word-wrapped label by its
// wrapped lines, a picture by where it is not transparent. A widget's own background is the ground of its text.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace zorv::fpxtest {

// One line for each text that cannot be read on `window` (shown, its layouts done): `where`, the widget (its row
// or window and its object name or class), the text, and what is wrong. Only the texts of `subjects` and their
// children are judged (all of `window` when empty); everything on the window counts as what they may run into.
QStringList unreadableTexts(QWidget* window, const QString& where, const QList<QWidget*>& subjects = {});

} // namespace zorv::fpxtest
