/*
 * Builds a "contains" condition for a filter; the text is made literal first, so only the added
 * wildcards act as such.
 */
#include "GLNameListShared/Filters.h"

#include "sqltext/SqlText.h"

namespace glnamelist {

std::string filterContaining(const char* field, const std::string& text, const char* wildcard) {
    return std::string(field) + " Like " +
           sqltext::filterString(wildcard + sqltext::filterLikeLiteral(text) + wildcard);
}

}  // namespace glnamelist
