#include "CardChangeMark.h"

#include "QelMCardManage/HeadOfficeSession.h"
#include "ado/Connection.h"
#include "host/ProfileValues.h"
#include "host/WriteTransaction.h"
#include "sqldb/DbConnection.h"

namespace QelMCardManage {

CardChangeMark::CardChangeMark(ado::Connection& shop, const char* key, bool usable) {
    if (!usable) return;
    const std::string kept = host::ProfileValues(shop).value("VIP", key);
    const auto space = kept.find(' ');
    if (space == std::string::npos) return;
    const std::string digits = kept.substr(space + 1);
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) return;
    source_ = kept.substr(0, space);
    mark_ = std::stoll(digits);
}

std::optional<schema::CardChanges> CardChangeMark::read(HeadOfficeSession& session) const {
    return session.cardChanges(mark_);
}

bool CardChangeMark::trusted(const schema::CardChanges& read) const {
    return mark_ && source_ == read.source && *mark_ <= read.ceiling;
}

void CardChangeMark::keep(const std::shared_ptr<ado::Connection>& shop, const char* key,
                          const schema::CardChanges& read) {
    const std::string mark = read.source + " " + std::to_string(read.mark);
    if (host::ProfileValues(*shop).value("VIP", key) == mark) return;
    host::WriteTransaction unit(shop);
    host::ProfileValues(*shop).set("VIP", key, mark);
    unit.commit();
}

}  // namespace QelMCardManage
