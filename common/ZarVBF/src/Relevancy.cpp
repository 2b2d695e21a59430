/*
 * Holds the values and object references of an edit, copies them as a whole between instances, and
 * asks its event listeners a yes or no question. clone and the late-bound CopyFrom both end in
 * copyFrom, which therefore decides what a copy contains.
 */
#include "ZarVBF/Relevancy.h"

namespace ZarVBF {

using automation::Variant;

namespace {
// Neither of the two Boolean values: no listener answered.
constexpr int32_t Unanswered = 1;
}  // namespace

std::shared_ptr<Relevancy> Relevancy::clone() const {
    auto copy = create();
    copy->copyFrom(*this);
    return copy;
}

// A field added to the class must be added here too, or copies silently lack it. Event listeners
// are not carried over.
void Relevancy::copyFrom(const Relevancy& other) {
    if (&other == this) return;
    callBackObject_ = other.callBackObject_;
    callBackValue_ = other.callBackValue_;
    count_ = other.count_;
    editObject_ = other.editObject_;
    modified_ = other.modified_;
    multiEdit_ = other.multiEdit_;
    objectID_ = other.objectID_;
    position_ = other.position_;
    returnObject_ = other.returnObject_;
    returnOK_ = other.returnOK_;
    returnValue_ = other.returnValue_;
    tag_ = other.tag_;
}

// The check has to come before the dereference, so that a late-bound caller passing Nothing gets
// an error it can handle.
void Relevancy::copyFromMember(const std::shared_ptr<Relevancy>& other) {
    if (!other) automation::raise(automation::err::ObjectNotSet, "Relevancy");
    copyFrom(*other);
}

// The listener answers by overwriting the second argument, which is read back after the event.
// True (-1) gives result true and returns true; False (0) gives result false and returns true; an
// untouched 1 gives result true but returns false. The caller must therefore look at the return
// value before it uses result.
bool Relevancy::fireCallBack(const std::string& strMsg, bool& result) {
    Variant args[] = {Variant(strMsg), Variant(Unanswered)};
    events().raise("CallBack", args);
    int32_t answer = args[1].toLong();
    result = answer != 0;
    return answer == 0 || answer == -1;
}

const automation::ClassInfo& Relevancy::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Relevancy>("Relevancy", [](auto& c) {
        c.property("Tag", &Relevancy::tag, &Relevancy::setTag);
        c.property("MultiEdit", &Relevancy::multiEdit, &Relevancy::setMultiEdit);
        c.property("Position", &Relevancy::position, &Relevancy::setPosition);
        c.property("Count", &Relevancy::count, &Relevancy::setCount);
        c.property("ObjectID", &Relevancy::objectID, &Relevancy::setObjectID);
        c.objectProperty("EditObject", &Relevancy::editObject, &Relevancy::setEditObject);
        c.property("Modified", &Relevancy::modified, &Relevancy::setModified);
        c.objectProperty("ReturnObject", &Relevancy::returnObject, &Relevancy::setReturnObject);
        c.property("ReturnValue", &Relevancy::returnValue, &Relevancy::setReturnValue);
        c.property("ReturnOK", &Relevancy::returnOK, &Relevancy::setReturnOK);
        c.property("CallBackValue", &Relevancy::callBackValue, &Relevancy::setCallBackValue);
        c.objectProperty("CallBackObject", &Relevancy::callBackObject, &Relevancy::setCallBackObject);
        c.method("Clone", &Relevancy::clone);
        c.method("CopyFrom", &Relevancy::copyFromMember);
        c.method("FireCallBack", &Relevancy::fireCallBack);
    });
    return info;
}

}  // namespace ZarVBF
