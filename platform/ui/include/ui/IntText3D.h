#pragma once
// The numeric box for whole numbers.
#include "ui/NumericBox.h"

namespace ui {

class IntText3D : public NumericBox {
public:
    IntText3D() : NumericBox("IntText3D", 0) {}
};

}  // namespace ui
