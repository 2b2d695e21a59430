#include "ui/PasswordBoxes.h"

#include <set>
#include <string>
#include <utility>

#include "automation/CaseInsensitive.h"

namespace ui {

namespace {

struct DeclaredBoxes {
    std::set<std::pair<std::string, std::string>> boxes;  // form class, control, in lower case
    std::set<std::string> names;                          // the controls alone
};

DeclaredBoxes& declaredBoxes() {
    static DeclaredBoxes d;
    return d;
}

std::string lowerName(std::string_view text) { return automation::asciiLowerCopy(text); }

}  // namespace

void declarePasswordBoxes(std::string_view formClass, std::initializer_list<std::string_view> controls) {
    DeclaredBoxes& d = declaredBoxes();
    for (std::string_view control : controls) {
        d.boxes.emplace(lowerName(formClass), lowerName(control));
        d.names.insert(lowerName(control));
    }
}

bool isDeclaredPasswordBox(std::string_view formClass, std::string_view control) {
    DeclaredBoxes& d = declaredBoxes();
    return d.boxes.count({lowerName(formClass), lowerName(control)}) != 0;
}

bool namesPasswordBox(std::string_view reference) {
    DeclaredBoxes& d = declaredBoxes();
    // Each part between the points, without an index: the form's name and a
    // property's are no box's, and a box's name is one of them.
    for (size_t start = 0; start <= reference.size();) {
        size_t end = reference.find('.', start);
        if (end == std::string_view::npos) end = reference.size();
        std::string_view part = reference.substr(start, end - start);
        part = part.substr(0, part.find('('));
        if (!part.empty() && d.names.count(lowerName(part))) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace ui
