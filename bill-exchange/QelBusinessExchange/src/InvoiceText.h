#pragma once
// The sales invoice of a sales-out bill and its hook relations, as T-SQL
// that goes into the bill's batch after the bill and its stock text. When a
// row of the bill carries money, it writes an audited invoice (ICSale and
// ICSaleEntry, 17 per cent tax) copying the bill row by row, hooks invoice
// and bill completely in one new ICHookRelations group, marks the bill
// invoiced. Both sides of the group record the amounts without tax, as
// hooking reads them. The caller records the invoice number with the bill's
// tickets: there is an invoice when a row of the bill carries money.
#include <cstdint>
#include <string>

namespace QelBusinessExchange {

// The bill (its internal id) and the invoice (its internal id
// and number, drawn by the caller inside the bill's unit of work) are given
// as expressions of the batch: the variables the batch sets from its
// parameters, so that the text is the same for every bill.
// When the bill has an invoice: a row of it carries money (a condition of
// the batch, the bill given as for BuildInvoiceSql).
std::string InvoiceCondition(const std::string& interId);

std::string BuildInvoiceSql(const std::string& interId, int32_t invoiceTranType, const std::string& invoiceId,
                            const std::string& invoiceNo);

}  // namespace QelBusinessExchange
