#pragma once
// A typed view of a control array on a form (cmdStatus(0), cmdStatus(1),
// cmdStatus(5) ...): indices may have gaps. Handlers given here receive the
// element's Index and reach elements added later as well.
#include <span>
#include <string>
#include <vector>

#include "automation/Callback.h"
#include "ui/Control.h"

namespace ui {

class Form;

class ControlArrayBase {
public:
    ControlArrayBase(Form& form, std::string name) : form_(&form), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Error 340 when the array has no element `index`.
    Control& element(int index) const;
    bool exists(int index) const;
    std::vector<int> indices() const;  // ascending
    int count() const { return static_cast<int>(indices().size()); }
    int lbound() const;  // error 340 when the array is empty
    int ubound() const;

    int on(std::string event, automation::Callback<void(int index, std::span<Variant> args)> handler);
    int onClick(automation::Callback<void(int index)> handler);
    int onDblClick(automation::Callback<void(int index)> handler);
    int onChange(automation::Callback<void(int index)> handler);
    int onGotFocus(automation::Callback<void(int index)> handler);
    int onLostFocus(automation::Callback<void(int index)> handler);
    int onValidate(automation::Callback<void(int index, bool& cancel)> handler);
    int onKeyDown(automation::Callback<void(int index, int& keyCode, int shift)> handler);
    int onKeyUp(automation::Callback<void(int index, int& keyCode, int shift)> handler);
    int onKeyPress(automation::Callback<void(int index, int& keyAscii)> handler);

protected:
    Form* form_;
    std::string name_;
};

template <class T>
class ControlArray : public ControlArrayBase {
public:
    ControlArray(Form& form, std::string name) : ControlArrayBase(form, std::move(name)) {}
    T& operator[](int index) const { return static_cast<T&>(element(index)); }
};

}  // namespace ui
