#pragma once
// The demo shop's member cards, with their opening journal rows.
#include <cstdint>

#include "DemoRows.h"
#include "DemoShopContext.h"

namespace QelMCardManage::demo {

struct DemoCardsWritten {
    int cards = 0;
    std::int64_t journalRows = 0;
};

DemoCardsWritten writeCards(sqldb::Database& db, const DemoShopContext& shop, DemoChoices& choices, int count);

}  // namespace QelMCardManage::demo
