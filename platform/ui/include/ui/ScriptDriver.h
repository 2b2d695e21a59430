#pragma once
// The driver of tests: runs script lines one at a time when asked.
#include <deque>
#include <sstream>
#include <string>
#include <string_view>

#include "ui/Driver.h"
#include "ui/Script.h"

namespace ui {

class ScriptDriver : public Driver {
public:
    ScriptDriver() : interpreter_(&transcript_) {}
    void append(std::string_view script);
    bool step() override;
    size_t remaining() const { return lines_.size(); }
    std::string transcript() const { return transcript_.str(); }

private:
    struct Line {
        int number;
        std::string text;
    };
    std::deque<Line> lines_;
    int nextNumber_ = 1;
    std::ostringstream transcript_;
    ScriptInterpreter interpreter_;
};

}  // namespace ui
