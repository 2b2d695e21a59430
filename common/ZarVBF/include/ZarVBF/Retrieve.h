#pragma once
// The recordset copier ("ZarVBF.Retrieve"): copies the rows of an open
// source recordset, from its current row on, into a new closed target that
// it first gives the same fields. GetData copies as it is; GetData1 adds
// the field "PrimaryIndex" numbering the runs of equal key values (1, 2,
// ...; compared as text without regard to case) and counts them in
// PrimaryCount. Rows are fetched 100 at a time; pending user-interface work
// runs before each block, so that the screen can Cancel meanwhile.
//
//   ZarVBF::Retrieve copier;
//   copier.getData(source, target);           // failures: logged and shown, never raised
//   copier.getData1(source, target, "FKey");  // failures raised to the caller
//
// Busy is set exactly while a copy runs: every copy ends with it clear, a
// failed or cancelled one too. Cancel stops the copy under way only (at its
// next block, or for GetData1 at its next change of key); a later copy runs
// in full. A copy asked for while one runs is refused with error 70 and
// leaves the running one alone. Source fields of type 131 (numeric) arrive
// in a GetData1 target as 14 (decimal).
#include <cstdint>
#include <string>

#include "automation/ClassInfo.h"

namespace ZarVBF {

class Retrieve : public automation::Object {
public:
    static constexpr int32_t BlockRows = 100;

    const automation::ClassInfo& classInfo() const override;

    bool busy() const { return busy_; }
    void setBusy(bool v) { busy_ = v; }
    int32_t primaryCount() const { return primaryCount_; }
    void setPrimaryCount(int32_t v) { primaryCount_ = v; }
    void cancel() { cancel_ = true; }
    void getData(const automation::ObjectPtr& source, const automation::ObjectPtr& target);
    void getData1(const automation::ObjectPtr& source, const automation::ObjectPtr& target,
                  const std::string& primaryKey);

private:
    void copy(const automation::ObjectPtr& source, const automation::ObjectPtr& target, const std::string* primaryKey);

    bool busy_ = false;
    int32_t primaryCount_ = 0;
    bool cancel_ = false;
};

}  // namespace ZarVBF
