#pragma once
// What a dialog, a picker or a service hands back to its caller: whether
// the user confirmed (ReturnOK), whether data changed (Modified, the
// default member), a value (ReturnValue: a value or an object), up to two
// objects, an error number, and optionally the form that produced it
// (LoadForm), which is closed when the carrier goes. FireChanged raises the
// event Changed to every listener, so that another party listening to the
// same carrier learns of a change.
//
//   auto rc = std::make_shared<ZarVBF::ReturnCollection>();
//   rc->events().connect("Changed", [&](auto) { refresh(); });
//   ... rc->setReturnOK(true); rc->setReturnValue(cardId); rc->fireChanged();
#include <cstdint>
#include <memory>

#include "automation/ClassInfo.h"

namespace ui {
class Form;
}

namespace ZarVBF {

class ReturnCollection : public automation::Object {
public:
    static std::shared_ptr<ReturnCollection> create() { return std::make_shared<ReturnCollection>(); }
    ReturnCollection() = default;
    // Closes the form held in LoadForm (its unload handling runs); any
    // failure on the way is ignored.
    ~ReturnCollection() override;

    const automation::ClassInfo& classInfo() const override;

    bool modified() const { return modified_; }
    void setModified(bool v) { modified_ = v; }
    const automation::ObjectPtr& returnObject() const { return returnObject_; }
    void setReturnObject(automation::ObjectPtr v) { returnObject_ = std::move(v); }
    const automation::ObjectPtr& returnObject1() const { return returnObject1_; }
    void setReturnObject1(automation::ObjectPtr v) { returnObject1_ = std::move(v); }
    // A value or an object reference, kept as given.
    const automation::Variant& returnValue() const { return returnValue_; }
    void setReturnValue(automation::Variant v) { returnValue_ = std::move(v); }
    bool returnOK() const { return returnOK_; }
    void setReturnOK(bool v) { returnOK_ = v; }
    int32_t errorCode() const { return errorCode_; }
    void setErrorCode(int32_t v) { errorCode_ = v; }

    // Raises Changed; reads and changes nothing.
    void fireChanged();

    const std::shared_ptr<ui::Form>& loadForm() const { return loadForm_; }
    // A form replaces the held one (which is released, not closed); none
    // releases it; an object that is no form is ignored.
    void setLoadForm(const automation::ObjectPtr& form);

private:
    void letReturnValue(const automation::Variant& v);

    bool modified_ = false;
    automation::ObjectPtr returnObject_;
    automation::ObjectPtr returnObject1_;
    automation::Variant returnValue_;
    bool returnOK_ = false;
    int32_t errorCode_ = 0;
    std::shared_ptr<ui::Form> loadForm_;
};

}  // namespace ZarVBF
