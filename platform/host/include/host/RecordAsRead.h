#pragma once
// A record as an edit window read it, and the refusal of a save over a
// record that another clerk changed since: no save silently overwrites
// another's. The window keeps what it read and hands it to the middle tier
// with the record it saves, under RecordAsReadKey; the middle tier reads the
// record again, the way the window's copy was read, inside the write
// transaction (so that nobody changes it between the test and the write),
// and refuses the save when a value it would write over has changed.
//
//   // the window
//   asRead_ = detail->cloneAll();                        // what it showed
//   record->setItem(host::RecordAsReadKey, asRead_);     // with each save
//   // the middle tier, inside its WriteTransaction
//   if (auto asRead = host::recordAsReadOf(*record))
//       host::refuseChangedRecord(*asRead, storedNow.get(), columnsWritten, "Source.Update");
//   // the window, when the save raised
//   if (error.number == host::RecordChangedError) alert(host::RecordChangedText);
//
// Values are compared as read: no schema change, no version column that
// every writer would have to keep, and records written before are compared
// like any other.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumo {
class Dictionary;
}

namespace host {

// The control key of a record dictionary that holds the record as read.
inline constexpr const char* RecordAsReadKey = "RecordAsRead";
// What the clerk is told, and the error that carries it.
inline constexpr const char* RecordChangedText = "记录已被其他用户修改，请重新读取！";
inline constexpr int32_t RecordChangedError = static_cast<int32_t>(0x8004404A);

// The record as read that a record to save carries, or nullptr.
std::shared_ptr<lumo::Dictionary> recordAsReadOf(const lumo::Dictionary& record);

// Raises RecordChangedError (with RecordChangedText, under `source`) unless
// `storedNow` holds, for each of `columns` that `asRead` holds, the value
// `asRead` holds. `storedNow` is the record read again the way `asRead`
// was; nullptr when it is gone, which is a change as well. Numbers compare
// by value, texts exactly, sub-objects (dictionaries, vectors) item by item.
void refuseChangedRecord(const lumo::Dictionary& asRead, const lumo::Dictionary* storedNow,
                         const std::vector<std::string>& columns, const std::string& source);

// The names of a record's entries (the columns a save of it writes, with its
// control keys, which the record as read does not hold).
std::vector<std::string> entryNames(const lumo::Dictionary& record);

}  // namespace host
