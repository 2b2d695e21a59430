/*
 * Shares a dictionary of session settings as a named property of the desktop window. publish makes
 * it available, current finds it again and withdraw removes it. fill works on whichever dictionary
 * it is given, combining stored profile values with the caller's settings, and does not publish
 * it.
 */
#include "host/PropertyBag.h"

#include "host/DataRights.h"
#include "host/ProfileValues.h"
#include "lumo/Dictionary.h"
#include "system/DesktopWindow.h"

namespace host {
namespace {

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

}  // namespace

// The cast gives null both when the property is absent and when it holds another kind of object;
// publish then sets a new dictionary in its place.
std::shared_ptr<lumo::Dictionary> PropertyBag::current() {
    return std::dynamic_pointer_cast<lumo::Dictionary>(sys::DesktopWindow::property(sys::propertyBagName()));
}

std::shared_ptr<lumo::Dictionary> PropertyBag::publish() {
    if (auto bag = current()) return bag;
    auto bag = lumo::Dictionary::create();
    sys::DesktopWindow::setProperty(sys::propertyBagName(), bag);
    return bag;
}

void PropertyBag::withdraw() { sys::DesktopWindow::removeProperty(sys::propertyBagName()); }

void PropertyBag::fill(lumo::Dictionary& bag, ado::Connection& accountSet, const PropertyBagSettings& settings) {
    ProfileValues profile(accountSet);
    std::string branchNumber = trimmed(profile.value("IC", "g_branch_no"));
    bool isBranch = !branchNumber.empty();
    // Without a branch number the branch id is not looked up, so BranchID stays empty whenever
    // ISBranch is false.
    std::string branchId = isBranch ? trimmed(profile.value("IC", "g_branch_id")) : std::string();
    bool sharesCards = trimmed(profile.value("VIP", "SVCardShareType", "0")) == "1";
    std::string classes = authorizedItemClassList(accountSet);

    bag.setItem("ISBranch", isBranch);
    bag.setItem("SVCardShareType", sharesCards);
    bag.setItem("BranchNum", branchNumber);
    bag.setItem("BranchID", branchId);
    bag.setItem("AppType", settings.appType);
    bag.setItem("GLAndICUnite", settings.glAndICUnite);
    bag.setItem("ISRT", settings.isRT);
    bag.setItem("AuthrizeItemClassList", classes);
    bag.setItem("NeedAuthrize", !classes.empty());
    bag.setItem("ServerUser", settings.serverUser);
    bag.setItem("ServerPW", settings.serverPassword);
}

}  // namespace host
