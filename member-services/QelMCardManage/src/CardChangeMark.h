#pragma once
// Where a shop's last read of head office's record of changed cards got to
// (schema/CardChanges.h), kept in one of the shop's VIP settings as "source
// mark held": what the alignment of every card and the take-in of the cards
// the shop lacks each ask from. A kept mark counts only where it is of the
// record head office keeps now (the same source: not another head office,
// nor a record made again, nor cards truncated since), is not above what
// that record could have given (head office restored from a copy), the
// record holds at least the rows it held then (its rows are never deleted in
// normal life: fewer means it was emptied or put back), and the step
// compared every card within the last day (setting `key` + "Whole", the
// time of that comparison: a restore whose record grew back past the count
// is caught there). Else the step compares every card and keeps the
// record's new mark, taken before head office's cards are read.
//
//   CardChangeMark kept(*shop, "CardsTakenInRead");
//   auto read = kept.read(session);          // nullopt: head office keeps no record
//   const bool trusted = read && kept.trusted(*read);
//   if (trusted) { /* read->cards changed since */ }
//   CardChangeMark::keep(shop, "CardsTakenInRead", *read, !trusted);   // once every card it names is in
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "schema/CardChanges.h"

namespace ado {
class Connection;
}

namespace QelMCardManage {

class HeadOfficeSession;

class CardChangeMark {
public:
    // The mark the shop keeps under the VIP setting `key`; none where
    // `usable` is false (the step must compare every card whatever it
    // keeps) or the setting holds no mark.
    CardChangeMark(ado::Connection& shop, const char* key, bool usable = true);

    // Head office's record: its mark, and the cards changed at or after the
    // kept mark when there is one (maybe some before it), in one snapshot,
    // read once a session (HeadOfficeSession::cardChanges). nullopt where
    // head office keeps no record. Raises head office's error.
    std::optional<schema::CardChanges> read(HeadOfficeSession& session) const;
    // Whether `read` names every card changed since the kept mark.
    bool trusted(const schema::CardChanges& read) const;

    // Keeps the mark of `read` under `key`, in a transaction of the shop's
    // own (nothing written when the shop keeps it already).
    // `whole`: the step compared every card, and its time is kept too.
    static void keep(const std::shared_ptr<ado::Connection>& shop, const char* key, const schema::CardChanges& read,
                     bool whole);

private:
    std::string source_;
    std::optional<int64_t> mark_;
    int64_t held_ = 0;
    bool wholeRecently_ = false;
};

}  // namespace QelMCardManage
