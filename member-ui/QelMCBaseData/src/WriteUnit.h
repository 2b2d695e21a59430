#pragma once
// One write transaction on the login's connection around several calls of
// the member tiers, which join it: checks that must still hold when the
// write lands (a number not taken yet) and the write itself. Nothing of it
// remains unless commit() is reached.
#include <memory>

namespace host {
class WriteTransaction;
}

namespace QelMCBaseData {

class WriteUnit {
public:
    WriteUnit();
    ~WriteUnit();
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;
    void commit();

private:
    std::unique_ptr<host::WriteTransaction> save_;
};

}  // namespace QelMCBaseData
