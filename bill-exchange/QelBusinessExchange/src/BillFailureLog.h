#pragma once
// A bill that could not be written goes to the components' log with its
// batch text, so that the clerk's message can stay short.
#include <string>

namespace QelBusinessExchange {

void logFailedBill(const std::string& description, const std::string& batch);

}  // namespace QelBusinessExchange
