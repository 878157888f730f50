#pragma once
// The input-mosaic row (control type 22): two input sources spliced into one picture. It shows the mosaic's
// total resolution and the two sources as two boxes, one above the other or side by side as the mosaic layout
// says; OK opens the string option pop-up to choose the first source, OK again writes it, ESC closes it.

#include "zorvuiobject.h"

#include <QPointer>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace ZORV {

class stringcomboxtable;

class typemosaic : public ZorvUiObject {
    Q_OBJECT

public:
    typemosaic(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);
    ~typemosaic() override;

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();
    // The first box (the one OK edits) enabled, the second disabled, and the row's style sheet.
    void setTypeStyleSheet();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    bool CurrentItemEnabled() override;
    void EnterEntry(ENUM_MenuIndex item, QWidget* page, unsigned char commit, unsigned char unused) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void updateSplite(QString layout) override;
    void updatePixValue(QString text) override;
    void updateSource(ENUM_SOURCELABLEINDEX which, QString text) override;
    void EscEntry(ENUM_MenuIndex item) override;
    void UpEntry(ENUM_MenuIndex item) override;
    void DownEntry(ENUM_MenuIndex item) override;
    void ChangeStyleEntry(ENUM_MenuIndex item, unsigned char style) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QLabel* sizeLabel() const { return m_sizeLabel; }
    QLabel* sourceLabel(int which) const { return which == 0 ? sourceLable1 : sourceLable2; }
    QHBoxLayout* mainLayout() const { return m_mainLayout; }
    QVBoxLayout* verticalSourceLayout() const { return m_verticalLayout; }
    QHBoxLayout* horizontalSourceLayout() const { return m_horizontalLayout; }
    stringcomboxtable* popup() const;
    QString firstSource() const { return m_first; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    QLabel* m_sizeLabel = nullptr;
    QLabel* sourceLable1 = nullptr;
    QLabel* sourceLable2 = nullptr;
    QString m_total;
    QString m_first;
    QString m_second;
    QString m_firstName;
    QString m_secondName;
    QMap<QString, QString> m_params;
    QHBoxLayout* m_mainLayout = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QBoxLayout* m_placed = nullptr; // the source layout that the main layout holds
    QPointer<stringcomboxtable> m_popup;
    ENUM_ObjectIndex m_objectIndex;
    bool m_enabled = true;
};

} // namespace ZORV
