#pragma once
// The numeric box for amounts (two decimals unless set otherwise).
#include "ui/NumericBox.h"

namespace ui {

class Float3D : public NumericBox {
public:
    Float3D() : NumericBox("Float3D", 2) {}
};

}  // namespace ui
