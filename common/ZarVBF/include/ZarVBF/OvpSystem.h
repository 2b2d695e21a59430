#pragma once
// One subsystem registered in the settings under the application "Ovp"
// (section "Systems" lists them). Read-only; only OvpSystems fills it.
#include <memory>
#include <string>

#include "automation/ClassInfo.h"

namespace ZarVBF {

class OvpSystem : public automation::Object {
public:
    OvpSystem(std::string name, std::string progID, std::string caption, std::string description, bool isDefault)
        : name_(std::move(name)),
          progID_(std::move(progID)),
          caption_(std::move(caption)),
          description_(std::move(description)),
          default_(isDefault) {}

    const automation::ClassInfo& classInfo() const override;

    const std::string& caption() const { return caption_; }
    bool isDefault() const { return default_; }
    const std::string& description() const { return description_; }
    const std::string& name() const { return name_; }
    const std::string& progID() const { return progID_; }

private:
    std::string name_;
    std::string progID_;
    std::string caption_;
    std::string description_;
    bool default_;
};

}  // namespace ZarVBF
