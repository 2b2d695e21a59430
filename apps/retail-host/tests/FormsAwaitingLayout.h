#pragma once
// The forms of the tree that do not give their layout yet: the window tests
// do not fail on their layout (they still check that each control is drawn
// where the model places it). A form leaves this list when it is laid out;
// the every-form test fails for a form on the list that has no layout fault
// left, so the list only shrinks, and it is empty when every form is laid out.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace hosttest {

inline const std::vector<std::string>& formsAwaitingLayout() {
    static const std::vector<std::string> forms{};
    return forms;
}

inline bool awaitingLayout(std::string_view form) {
    const auto& forms = formsAwaitingLayout();
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

}  // namespace hosttest
