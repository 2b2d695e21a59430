#pragma once
// The host main object, published in the shared properties as "XWMainApp"
// and handed to the console with every call:
//   cache                    its Cache (GetItem, Add, RemoveCategory)
//   StatusBar                a status bar whose Panels(Key) have a Text
//   ShowForm(System, FormID, ClassWord, Flag, Caption, Flag2, Listener)
//                            a form of the front end's (registerForm: the
//                            report viewer "QelReportView.ReportView") with
//                            its listener opens modally and returns when it
//                            is closed; other forms (and one without a
//                            listener): the request is recorded and the
//                            user told (see HostScreens.h); answers Nothing
//   PropsString              the login properties string of this process
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"
#include "host/Cache.h"

namespace host {

class StatusPanel : public automation::Object {
public:
    std::string text() const { return text_; }
    void setText(const std::string& v) { text_ = v; }
    const automation::ClassInfo& classInfo() const override;

private:
    std::string text_;
};

class StatusBarObject : public automation::Object {
public:
    // The panel of a key, made on first use.
    std::shared_ptr<StatusPanel> panel(const std::string& key);
    automation::ObjectPtr panels() { return self<StatusBarObject>(); }
    const automation::ClassInfo& classInfo() const override;

private:
    std::map<std::string, std::shared_ptr<StatusPanel>> panels_;
};

class HostMainObject : public automation::Object {
public:
    // Opens a form of the front end modally with its caption and listener.
    using FormOpener = std::function<void(const std::string& caption, const automation::ObjectPtr& listener)>;
    // The forms ShowForm opens, by form id (without regard to case); the
    // front end registers them, since this object has no window of its own.
    static void registerForm(const std::string& formId, FormOpener opener);

    std::shared_ptr<Cache> cache() const { return cache_; }
    std::shared_ptr<StatusBarObject> statusBar() const { return statusBar_; }
    automation::ObjectPtr showForm(const std::string& systemName, const std::string& formId,
                                   const automation::Variant& classWord, const automation::Variant& flag,
                                   const automation::Variant& caption, const automation::Variant& flag2,
                                   const automation::Variant& listener);
    std::string propsString() const;

    const automation::ClassInfo& classInfo() const override;

private:
    std::shared_ptr<Cache> cache_ = std::make_shared<Cache>();
    std::shared_ptr<StatusBarObject> statusBar_ = std::make_shared<StatusBarObject>();
};

}  // namespace host
