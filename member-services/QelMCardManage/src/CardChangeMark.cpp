#include "CardChangeMark.h"

#include "QelMCardManage/HeadOfficeSession.h"
#include "ado/Connection.h"
#include "host/ProfileValues.h"
#include "host/WriteTransaction.h"
#include "sqldb/DbConnection.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace QelMCardManage {
namespace {

// The setting beside the mark that keeps when the step last compared every card.
std::string wholeKey(const char* key) { return std::string(key) + "Whole"; }

std::string timeText(automation::Date when) { return vb::Format(automation::Variant(when), "yyyy-mm-dd hh:nn:ss"); }

bool isCount(const std::string& digits) {
    return !digits.empty() && digits.size() <= 18 && digits.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

CardChangeMark::CardChangeMark(ado::Connection& shop, const char* key, bool usable) {
    if (!usable) return;
    host::ProfileValues settings(shop);
    // "source mark held"; a mark kept without the count (an older version's) is not used.
    const std::string kept = settings.value("VIP", key);
    const auto first = kept.find(' ');
    if (first == std::string::npos) return;
    const auto second = kept.find(' ', first + 1);
    if (second == std::string::npos) return;
    const std::string mark = kept.substr(first + 1, second - first - 1), held = kept.substr(second + 1);
    if (!isCount(mark) || !isCount(held)) return;
    source_ = kept.substr(0, first);
    mark_ = std::stoll(mark);
    held_ = std::stoll(held);
    // A whole comparison within the last day; one dated later than now (the
    // clock put back) does not count.
    const std::string whole = settings.value("VIP", wholeKey(key).c_str());
    const automation::Date now = vb::Now();
    wholeRecently_ = whole.size() == 19 && whole > timeText(automation::Date{now.serial - 1}) && whole <= timeText(now);
}

std::optional<schema::CardChanges> CardChangeMark::read(HeadOfficeSession& session) const {
    return session.cardChanges(mark_);
}

bool CardChangeMark::trusted(const schema::CardChanges& read) const {
    return mark_ && wholeRecently_ && source_ == read.source && *mark_ <= read.ceiling && held_ <= read.held;
}

void CardChangeMark::keep(const std::shared_ptr<ado::Connection>& shop, const char* key,
                          const schema::CardChanges& read, bool whole) {
    const std::string mark = read.source + " " + std::to_string(read.mark) + " " + std::to_string(read.held);
    if (!whole && host::ProfileValues(*shop).value("VIP", key) == mark) return;
    host::WriteTransaction unit(shop);
    host::ProfileValues settings(*shop);
    settings.set("VIP", key, mark);
    if (whole) settings.set("VIP", wholeKey(key).c_str(), timeText(vb::Now()));
    unit.commit();
}

}  // namespace QelMCardManage
