#pragma once
// A form's Controls collection for late-bound callers: Controls(i) counted
// from 0 in the order the controls were added, Controls("name") by name
// (a control array answers with its array object), Count.
#include <memory>

#include "automation/Object.h"

namespace ui {

class Form;

class ControlsCollection : public automation::Object {
public:
    explicit ControlsCollection(Form& form) : form_(&form) {}
    const automation::ClassInfo& classInfo() const override;

    int count() const;
    automation::Variant item(const automation::Variant& key) const;
    void detach() { form_ = nullptr; }

private:
    Form* form_;
};

}  // namespace ui
