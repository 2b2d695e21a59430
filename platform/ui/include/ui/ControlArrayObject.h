#pragma once
// A control array as a late-bound object: Item(Index) (the default member),
// Count, LBound, UBound. Missing elements raise error 340.
#include <string>

#include "automation/Object.h"

namespace ui {

class Form;

class ControlArrayObject : public automation::Object {
public:
    ControlArrayObject(Form& form, std::string name) : form_(&form), name_(std::move(name)) {}
    const automation::ClassInfo& classInfo() const override;
    std::string className() const override { return "Object"; }

    automation::Variant item(int index) const;
    int count() const;
    int lbound() const;
    int ubound() const;

private:
    Form* form_;
    std::string name_;
};

}  // namespace ui
