#pragma once
// The integer adjust row (control type 5): icon, text, the value followed by its unit, and the right-hand arrow.
// OK starts editing; the knob steps the value by `Step` times the knob speed, each step stored and sent at once;
// the digit keys type a value, which is stored and sent when OK or ESC ends editing.

#include "adjustrow.h"

namespace ZORV {

class typeintadjust : public AdjustRow {
    Q_OBJECT

public:
    typeintadjust(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void NumberEntry(ENUM_MenuIndex item, unsigned char digit) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

protected:
    void knobStep(ENUM_MenuIndex item, unsigned char speed, bool down) override;
};

} // namespace ZORV
