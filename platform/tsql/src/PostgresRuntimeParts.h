#pragma once
// The pieces of the server's copy of the engine's SQL functions (see
// tsql/PostgresRuntime.h), one per family, joined in that order by
// postgresRuntimeSql(): the shared helpers come first, since the
// functions of the later pieces call them.

namespace tsql::pgruntime {

// Raising the engine's errors, exact decimals of doubles, the engine's
// rounding and number texts, reading number texts.
const char* numberHelpersSql();
// Reading and writing dates as the engine does.
const char* dateHelpersSql();
// ROUND, FLOOR, CEILING, SIGN, ISNUMERIC, STR.
const char* numberFunctionsSql();
// LEN, DATALENGTH, LEFT ... STUFF.
const char* textFunctionsSql();
// DATEADD, DATEDIFF, DATEPART, DATENAME, GETDATE, ISDATE.
const char* dateFunctionsSql();
// CAST/CONVERT, the operators on values of any type, LIKE, fitting text to
// a column, OBJECT_ID and NEWID.
const char* conversionFunctionsSql();
// The counter of definition changes and the event triggers that keep it
// (made only where the user may make event triggers).
const char* catalogueChangesSql();

}  // namespace tsql::pgruntime
