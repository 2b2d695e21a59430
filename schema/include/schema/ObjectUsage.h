#pragma once

#include <string_view>

namespace sqldb {
class DbConnection;
}

namespace schema {

// Whether business data of the account set still refer to a base-data
// record, the test the screens run before they delete or disable one.
//
// Object types and what counts as a use:
//   1 customer           stock bills of types 21 and 29, sales invoices, member cards
//   2 department         stock bills, sales and purchase invoices
//   3 employee           stock bills, sales and purchase invoices, member cards and
//                        pending member edits (salesman)
//   4 item               stock-bill, sales- and purchase-invoice entries, stock rows
//                        with a quantity, POS sales, gift offers and redemptions
//   5, 46 warehouse/shop stock-bill entries (either warehouse), stock rows with a
//                        quantity, POS sales, terminals, cashiers, gift offers,
//                        shop-group members
//   8 supplier           stock bills of types 1 and 5, purchase and expense invoices,
//                        counters (lessee)
//   47 POS terminal      POS sales and payments (ticket numbers start with the
//                        terminal number), cashier day totals
//   49 cashier           POS sales and payments, cashier day totals
//   50 member card       stored-value and points journals, branch totals, card
//                        payments, POS sales and payments
//   51 card type         member cards, pending member edits, gift offers
//   621 counter          POS sales (by the counter's code)
//   622 salesclerk       POS sales
//   624, 625 payment type / non-sale income
//                        POS payments, cashier day totals, card payments
//   48 shift, 620 function key, 623 shop group, 626 counter fee
//                        nothing refers to them: never in use
//
// Fails closed: an unknown object type, an id that is not a number where the
// type's key is one, or any database error raises sqldb::DbError and never
// reads as "not in use".
bool isObjectInUse(sqldb::DbConnection& db, int objectType, std::string_view objectId);

}  // namespace schema
