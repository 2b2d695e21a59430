#pragma once
// Decimal and money values travel as doubles; where they are stored or cast
// they are rounded to their scale the way an exact decimal rounds: half away
// from zero on the decimal digits as written (2.675 -> 2.68).

namespace sqldb {

// Rounds at scale decimal places (a negative scale rounds to tens, hundreds ...).
double roundDecimal(double value, int scale);

}  // namespace sqldb
