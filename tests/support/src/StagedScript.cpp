/*
 * Plays script lines and C++ functions in the order they were added. A stage holds one or the
 * other, and next_ points to the first stage not yet done.
 */
#include "testsupport/StagedScript.h"

namespace testsupport {

StagedScript& StagedScript::script(std::string_view lines) {
    auto stage = std::make_unique<Stage>();
    stage->script = std::make_unique<ui::ScriptDriver>();
    stage->script->append(lines);
    stages_.push_back(std::move(stage));
    return *this;
}

StagedScript& StagedScript::then(std::function<void()> step) {
    auto stage = std::make_unique<Stage>();
    stage->code = std::move(step);
    stages_.push_back(std::move(stage));
    return *this;
}

bool StagedScript::step() {
    while (next_ < stages_.size()) {
        Stage& stage = *stages_[next_];
        if (stage.script) {
            // A false from the script is passed on without leaving the stage, so a later call
            // tries it again.
            if (stage.script->remaining() > 0) return stage.script->step();
            ++next_;
            continue;
        }
        // Advanced before the call, so a function that leads back into step() does not meet its
        // own stage again.
        ++next_;
        // Taken out first: the step may add stages.
        auto code = std::move(stage.code);
        code();
        return true;
    }
    return false;
}

bool StagedScript::finished() const {
    for (size_t i = next_; i < stages_.size(); ++i)
        if (!stages_[i]->script || stages_[i]->script->remaining() > 0) return false;
    return true;
}

}  // namespace testsupport
