/*
 * Raises error 35603 for a collection key made up entirely of digits; an empty key passes.
 */
#include "ui/KeyedItems.h"

namespace ui {

void checkCollectionKey(const std::string& key) {
    bool digits = !key.empty();
    for (char c : key)
        if (c < '0' || c > '9') digits = false;
    if (digits) automation::raise(35603, "Collection", "Invalid key: a key cannot be a number");
}

}  // namespace ui
