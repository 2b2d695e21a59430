#pragma once
// The host's editing context carrier: the edited object and its id, a
// position and a count, a multi-edit flag and a free tag, together with an
// answer (Modified, ReturnOK, ReturnValue, ReturnObject) and a call-back:
// FireCallBack puts a question to the listeners (event CallBack with StrMsg
// and a by-reference Result) and gets a yes or no back.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"

namespace ZarVBF {

class Relevancy : public automation::Object {
public:
    static std::shared_ptr<Relevancy> create() { return std::make_shared<Relevancy>(); }

    const automation::ClassInfo& classInfo() const override;

    const std::string& tag() const { return tag_; }
    void setTag(const std::string& v) { tag_ = v; }
    bool multiEdit() const { return multiEdit_; }
    void setMultiEdit(bool v) { multiEdit_ = v; }
    int32_t position() const { return position_; }
    void setPosition(int32_t v) { position_ = v; }
    int32_t count() const { return count_; }
    void setCount(int32_t v) { count_ = v; }
    int32_t objectID() const { return objectID_; }
    void setObjectID(int32_t v) { objectID_ = v; }
    const automation::ObjectPtr& editObject() const { return editObject_; }
    void setEditObject(automation::ObjectPtr v) { editObject_ = std::move(v); }
    bool modified() const { return modified_; }
    void setModified(bool v) { modified_ = v; }
    const automation::ObjectPtr& returnObject() const { return returnObject_; }
    void setReturnObject(automation::ObjectPtr v) { returnObject_ = std::move(v); }
    int32_t returnValue() const { return returnValue_; }
    void setReturnValue(int32_t v) { returnValue_ = v; }
    bool returnOK() const { return returnOK_; }
    void setReturnOK(bool v) { returnOK_ = v; }
    int32_t callBackValue() const { return callBackValue_; }
    void setCallBackValue(int32_t v) { callBackValue_ = v; }
    const automation::ObjectPtr& callBackObject() const { return callBackObject_; }
    void setCallBackObject(automation::ObjectPtr v) { callBackObject_ = std::move(v); }

    // A new carrier with the twelve data members copied (objects shared).
    std::shared_ptr<Relevancy> clone() const;
    // Copies the twelve data members from `other` (objects shared).
    void copyFrom(const Relevancy& other);
    // Raises CallBack with the message and an answer that starts as 1; a
    // listener answers True (-1) or False (0). `result` becomes whether the
    // answer is not 0; the return value says whether a listener answered.
    bool fireCallBack(const std::string& strMsg, bool& result);

private:
    void copyFromMember(const std::shared_ptr<Relevancy>& other);

    std::string tag_;
    bool multiEdit_ = false;
    int32_t position_ = 0;
    int32_t count_ = 0;
    int32_t objectID_ = 0;
    automation::ObjectPtr editObject_;
    bool modified_ = false;
    automation::ObjectPtr returnObject_;
    int32_t returnValue_ = 0;
    bool returnOK_ = false;
    int32_t callBackValue_ = 0;
    automation::ObjectPtr callBackObject_;
};

}  // namespace ZarVBF
