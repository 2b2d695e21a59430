#pragma once
// Where a shop's last read of head office's record of changed cards got to
// (schema/CardChanges.h), kept in one of the shop's VIP settings as "source
// mark": what the alignment of every card and the take-in of the cards the
// shop lacks each ask from. A kept mark counts only where it is of the
// record head office keeps now (the same source: not another head office,
// nor a record made again, nor cards truncated since) and is not above what
// that record could have given (head office restored from a copy); else the
// step compares every card and keeps the record's new mark, taken before
// head office's cards are read.
//
//   CardChangeMark kept(*shop, "CardsTakenInRead");
//   auto read = kept.read(session);          // nullopt: head office keeps no record
//   if (read && kept.trusted(*read)) { /* read->cards changed since */ }
//   CardChangeMark::keep(shop, "CardsTakenInRead", *read);   // once every card it names is in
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
    static void keep(const std::shared_ptr<ado::Connection>& shop, const char* key, const schema::CardChanges& read);

private:
    std::string source_;
    std::optional<int64_t> mark_;
};

}  // namespace QelMCardManage
