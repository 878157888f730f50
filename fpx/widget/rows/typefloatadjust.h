#pragma once
// The decimal adjust row (control type 7): as the integer row, but the knob works in single precision and shows
// as many decimals as the item's `Step` has, and the digit keys do nothing.

#include "adjustrow.h"

namespace ZORV {

class typefloatadjust : public AdjustRow {
    Q_OBJECT

public:
    typefloatadjust(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void NumberEntry(ENUM_MenuIndex item, unsigned char digit) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

protected:
    void knobStep(ENUM_MenuIndex item, unsigned char speed, bool down) override;
};

} // namespace ZORV
