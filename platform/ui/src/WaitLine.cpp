/*
 * Writes a notice to a stream whenever a database wait begins, while the object lives.
 */
#include "ui/WaitLine.h"

#include <ostream>
#include <utility>

#include "ui/Texts.h"

namespace ui {

WaitLine::WaitLine(std::ostream& out) {
    before_ = automation::setWaitShower([&out](automation::Waiting state) {
        if (state == automation::Waiting::Begun)
            out << uiText("（正在等待数据库：其他用户可能正在使用它）") << std::endl;
    });
}

// Nested objects must end in reverse order.
WaitLine::~WaitLine() { automation::setWaitShower(std::move(before_)); }

}  // namespace ui
