// The server's copy of the engine's number helpers and number built-ins.
// Each function follows its C++ counterpart step by step (Conversions.cpp,
// sqldb/Decimal.cpp, NumberFunctions.cpp): where the C++ rounds a double
// through printf, the server works on the double's exact decimal value
// (tsqlrt_exact) and rounds it the way printf does (half to even), so that
// both give the same digits for every double.

#include "PostgresRuntimeParts.h"

namespace tsql::pgruntime {

// Supplies the SQL that creates number helpers in the server's public schema, on which the
// built-ins from numberFunctionsSql are built. A double is expanded to its exact decimal by
// tsqlrt_exact, rounded half to even by tsqlrt_round_even, and then printed or turned back into a
// double. tsqlrt_round_decimal first passes through the 15-digit text and keeps three guard
// places: 2.675 at scale 2 becomes 2.67500, whose third decimal, 5, lifts 2.67 to 2.68. Text goes
// the other way, from tsqlrt_parse_number through tsqlrt_text_real, which settles out-of-range
// magnitudes before the cast. Helpers used by SQL-language bodies come first, since PostgreSQL
// normally checks those bodies at creation.
const char* numberHelpersSql() {
    return R"SQL(
-- The engine's errors: the SQLSTATE gives the error's class on the client,
-- the detail the engine's own error number.
CREATE OR REPLACE FUNCTION public.tsqlrt_fail(state text, native integer, message text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = state, MESSAGE = message, DETAIL = 'T-SQL error ' || native;
END $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_conversion_error(type_name text, native integer) RETURNS void
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$
    SELECT public.tsqlrt_fail('22018', native,
        'Conversion failed when converting the value to data type ' || type_name || '.') $$;

-- ASCII letters in lower case, every other character as it is (as the engine folds case).
CREATE OR REPLACE FUNCTION public.tsqlrt_fold(s text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT translate(s, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') $$;

-- A double made a whole number as the engine does: toward zero, stopping
-- at the ends of bigint (NaN is 0).
CREATE OR REPLACE FUNCTION public.tsqlrt_int(x double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN x = 'NaN' THEN 0 WHEN x >= 9223372036854775807 THEN 9223372036854775807
                WHEN x <= -9223372036854775808 THEN -9223372036854775808 ELSE trunc(x)::bigint END $$;

-- The exact decimal value of a double (every double is a finite decimal).
CREATE OR REPLACE FUNCTION public.tsqlrt_exact(x double precision) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    bits bigint := ('x' || encode(float8send(x), 'hex'))::bit(64)::bigint;
    e integer := ((bits >> 52) & 2047)::integer;
    m numeric := (bits & 4503599627370495)::numeric;
    digits text;
    r numeric;
BEGIN
    IF e = 2047 THEN RETURN x::numeric; END IF;
    IF e = 0 THEN e := 1; ELSE m := m + 4503599627370496; END IF;
    e := e - 1075;
    IF e >= 0 THEN
        r := trunc(m * power(2::numeric, e));
    ELSE
        -- m / 2^k = m * 5^k / 10^k: the digits of m * 5^k with the point k places from the right.
        digits := trunc(m * power(5::numeric, -e))::text;
        IF length(digits) < 1 - e THEN digits := repeat('0', 1 - e - length(digits)) || digits; END IF;
        r := (left(digits, length(digits) + e) || '.' || right(digits, -e))::numeric;
    END IF;
    RETURN CASE WHEN bits < 0 THEN -r ELSE r END;
END $$;

-- Rounding at k places as printf does: half to even.
CREATE OR REPLACE FUNCTION public.tsqlrt_round_even(x numeric, k integer) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    r numeric := round(x, k);
BEGIN
    IF abs(x - trunc(x, k)) * power(10::numeric, k) = 0.5
       AND mod(trunc(abs(r) * power(10::numeric, k)), 2) = 1 THEN
        r := round(r - sign(x) * ('1e' || -k)::numeric, k);
    END IF;
    RETURN r;
END $$;

-- printf's "%.*f" (a negative precision is printf's default, 6).
CREATE OR REPLACE FUNCTION public.tsqlrt_fixed(v double precision, places integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF v = 'NaN' THEN RETURN 'nan'; END IF;
    IF v = 'Infinity' THEN RETURN 'inf'; END IF;
    IF v = '-Infinity' THEN RETURN '-inf'; END IF;
    IF places < 0 THEN places := 6; END IF;
    RETURN public.tsqlrt_round_even(public.tsqlrt_exact(v), places)::text;
END $$;

-- Decimal rounding: half away from zero on the digits as written (2.675 -> 2.68).
CREATE OR REPLACE FUNCTION public.tsqlrt_round_decimal(v double precision, scale integer) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    p double precision;
    scaled double precision;
    parsed double precision;
    fixed numeric;
    kept numeric;
    r double precision;
BEGIN
    IF v = 'NaN' OR v = 'Infinity' OR v = '-Infinity' THEN RETURN v; END IF;
    IF scale < 0 THEN
        IF scale < -308 THEN RETURN 0; END IF;
        p := 10::double precision ^ (-scale);
        -- A quotient below the smallest normal double rounds to 0 (the server refuses to underflow).
        IF abs(v) < 2.2250738585072014e-308 * p THEN RETURN 0; END IF;
        RETURN public.tsqlrt_round_decimal(v / p, 0) * p;
    END IF;
    IF scale <= 22 AND abs(v) < 1e15 THEN
        p := 10::double precision ^ scale;
        scaled := v * p;
        IF abs(scaled) < 1e15 AND scaled = trunc(scaled) AND scaled / p = v THEN
            RETURN CASE WHEN v = 0 THEN 0 ELSE v END;
        END IF;
    END IF;
    parsed := v::numeric::double precision;  -- the double of its 15-digit text
    IF abs(parsed) >= 1e15 THEN RETURN parsed; END IF;
    fixed := public.tsqlrt_round_even(public.tsqlrt_exact(parsed), scale + 3);
    kept := trunc(fixed, scale);
    IF trunc(abs(fixed - kept) * power(10::numeric, scale + 1)) >= 5 THEN
        kept := kept + sign(fixed) * ('1e' || -scale)::numeric;
    END IF;
    r := kept::double precision;
    RETURN CASE WHEN r = 0 THEN 0 ELSE r END;
END $$;

-- Cutting toward zero at scale places.
CREATE OR REPLACE FUNCTION public.tsqlrt_truncate_decimal(v double precision, scale integer) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    p double precision;
    r double precision;
BEGIN
    IF scale < -308 OR v = 0 THEN RETURN 0; END IF;
    IF scale > 308 OR v = 'NaN' OR v = 'Infinity' OR v = '-Infinity' THEN RETURN v; END IF;
    p := 10::double precision ^ scale;
    -- Places beyond what the double holds: nothing to cut (or nothing left).
    IF p > 1 AND abs(v) > 1.7976931348623157e308 / p THEN RETURN v; END IF;
    IF p < 1 AND abs(v) < 2.2250738585072014e-308 / p THEN RETURN 0; END IF;
    r := trunc(public.tsqlrt_round_decimal(v * p, 6)) / p;
    RETURN CASE WHEN r = 0 THEN 0 ELSE r END;
END $$;

-- A decimal's text at its scale ("5.00"), never "-0.00".
CREATE OR REPLACE FUNCTION public.tsqlrt_fixed_text(v double precision, scale integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN t ~ '^-[0.]*$' THEN substr(t, 2) ELSE t END
    FROM (SELECT public.tsqlrt_fixed(public.tsqlrt_round_decimal(v, scale), scale) AS t) AS f $$;

-- A float's text: six significant digits, the exponent with three digits (1.23457e+008).
CREATE OR REPLACE FUNCTION public.tsqlrt_float_text(v double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    e text;
    digits text;
    x integer;
    whole text;
    fraction text;
    negative boolean;
BEGIN
    IF v = 0 THEN RETURN '0'; END IF;
    IF v = 'NaN' THEN RETURN 'nan'; END IF;
    IF v = 'Infinity' THEN RETURN 'inf'; END IF;
    IF v = '-Infinity' THEN RETURN '-inf'; END IF;
    e := ltrim(to_char(v, '9.99999EEEE'));  -- printf's "%.5e": -1.23457e+08
    negative := left(e, 1) = '-';
    IF negative THEN e := substr(e, 2); END IF;
    digits := substr(e, 1, 1) || substr(e, 3, 5);
    x := substr(e, 9)::integer;
    IF x < -4 OR x >= 6 THEN
        fraction := rtrim(substr(digits, 2), '0');
        whole := left(digits, 1) || CASE WHEN fraction <> '' THEN '.' || fraction ELSE '' END ||
                 'e' || CASE WHEN x < 0 THEN '-' ELSE '+' END || lpad(abs(x)::text, 3, '0');
    ELSE
        IF x >= 0 THEN
            fraction := rtrim(substr(digits, x + 2), '0');
            whole := left(digits, x + 1);
        ELSE
            fraction := rtrim(repeat('0', -x - 1) || digits, '0');
            whole := '0';
        END IF;
        IF fraction <> '' THEN whole := whole || '.' || fraction; END IF;
    END IF;
    RETURN CASE WHEN negative THEN '-' || whole ELSE whole END;
END $$;

-- The shortest text that reads back as the same double, without an
-- exponent between 1e-7 and 1e17.
CREATE OR REPLACE FUNCTION public.tsqlrt_format_real(v double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    e text;
    digits text;
    x integer;
    n integer;
    fixed text;
    scientific text;
    sign text := CASE WHEN v < 0 THEN '-' ELSE '' END;
BEGIN
    IF v = 'NaN' THEN RETURN 'NaN'; END IF;
    IF v = 'Infinity' THEN RETURN 'Infinity'; END IF;
    IF v = '-Infinity' THEN RETURN '-Infinity'; END IF;
    IF v = 0 THEN RETURN '0'; END IF;
    FOR places IN 0..16 LOOP
        e := ltrim(to_char(v, CASE WHEN places = 0 THEN '9EEEE' ELSE '9.' || repeat('9', places) || 'EEEE' END));
        EXIT WHEN e::double precision = v;
    END LOOP;
    e := ltrim(e, '-');
    digits := replace(split_part(e, 'e', 1), '.', '');
    x := split_part(e, 'e', 2)::integer;
    n := length(digits);
    IF abs(v) >= 1e-7 AND abs(v) < 1e17 THEN
        RETURN public.tsqlrt_fixed(v, greatest(0, n - 1 - x));
    END IF;
    scientific := left(digits, 1) || CASE WHEN n > 1 THEN '.' || substr(digits, 2) ELSE '' END || 'e' ||
                  CASE WHEN x < 0 THEN '-' ELSE '+' END || CASE WHEN abs(x) < 10 THEN '0' ELSE '' END || abs(x)::text;
    fixed := CASE WHEN x < 0 THEN '0.' || repeat('0', -x - 1) || digits ELSE rpad(digits, x + 1, '0') END;
    RETURN sign || CASE WHEN length(fixed) <= length(scientific) THEN fixed ELSE scientific END;
END $$;

-- A double's text that reads back exactly (seventeen significant digits),
-- for results that travel as text.
CREATE OR REPLACE FUNCTION public.tsqlrt_real_text(v double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN v = 'NaN' THEN 'NaN' WHEN v = 'Infinity' THEN 'Infinity' WHEN v = '-Infinity' THEN '-Infinity'
                ELSE ltrim(to_char(v, '9.9999999999999999EEEE')) END $$;

-- The double of a number text as strtod reads it: beyond the range, an
-- infinity or a zero.
CREATE OR REPLACE FUNCTION public.tsqlrt_text_real(s text) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    mantissa text COLLATE "C" := split_part(lower(s) COLLATE "C", 'e', 1);
    exponent text COLLATE "C" := split_part(lower(s) COLLATE "C", 'e', 2);
    negative boolean := left(s, 1) = '-';
    whole text COLLATE "C";
    magnitude numeric;
BEGIN
    mantissa := ltrim(mantissa, '+-');
    whole := split_part(mantissa, '.', 1);
    IF ltrim(replace(mantissa, '.', ''), '0') = '' THEN
        RETURN CASE WHEN negative THEN '-0'::double precision ELSE 0 END;
    END IF;
    -- The decimal exponent of the leading digit.
    IF ltrim(whole, '0') <> '' THEN
        magnitude := length(ltrim(whole, '0')) - 1;
    ELSE
        magnitude := -(length(split_part(mantissa, '.', 2)) - length(ltrim(split_part(mantissa, '.', 2), '0')) + 1);
    END IF;
    IF exponent <> '' THEN magnitude := magnitude + exponent::numeric; END IF;
    IF magnitude > 308 THEN
        RETURN CASE WHEN negative THEN '-Infinity'::double precision ELSE 'Infinity'::double precision END;
    END IF;
    IF magnitude < -324 THEN
        RETURN CASE WHEN negative THEN '-0'::double precision ELSE 0 END;
    END IF;
    RETURN s::double precision;
END $$;

-- A number written as text (" -1.5 ", "12", "1e3"): whether it is one,
-- whether it is a whole number of at most 18 digits (then int_value), and
-- its double.
CREATE OR REPLACE FUNCTION public.tsqlrt_parse_number(t text, OUT ok boolean, OUT integral boolean,
                                                       OUT int_value bigint, OUT real_value double precision)
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    s text COLLATE "C" := btrim(t, E' \t\r\n') COLLATE "C";
BEGIN
    ok := s ~ '^[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?$';
    integral := false;
    IF NOT ok THEN RETURN; END IF;
    real_value := public.tsqlrt_text_real(s);
    integral := s !~ '[.eE]' AND length(ltrim(s, '+-')) <= 18;
    IF integral THEN int_value := s::bigint; END IF;
END $$;
)SQL";
}

// Run this script after numberHelpersSql: the SQL-language tsql_isnumeric(text) names
// tsqlrt_parse_number, which PostgreSQL normally looks up at creation. Overloads pick the result
// type, so integer arguments give bigint. ROUND and STR are not STRICT because an omitted argument
// arrives as NULL and would make the whole result NULL; ISNUMERIC is not, because NULL must give
// 0. tsql_round(1250, -2) divides by 100, rounds 12.5 to 13 and returns 1300; with cut 1 it
// returns 1200. tsql_str rounds before printing, as tsqlrt_fixed alone would print 2.675 as 2.67:
// tsql_str(2.675, 6, 2) gives 2.68 after two spaces, and length 3 gives three stars.
const char* numberFunctionsSql() {
    return R"SQL(
CREATE OR REPLACE FUNCTION public.tsql_floor(x bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION public.tsql_floor(x integer) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_floor(x smallint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_floor(x double precision) RETURNS bigint
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT floor(x)::bigint $$;

CREATE OR REPLACE FUNCTION public.tsql_ceiling(x bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION public.tsql_ceiling(x integer) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_ceiling(x smallint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT x::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_ceiling(x double precision) RETURNS bigint
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT ceil(x)::bigint $$;

CREATE OR REPLACE FUNCTION public.tsql_sign(x bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT sign(x)::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_sign(x integer) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT sign(x)::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_sign(x smallint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT sign(x)::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_sign(x double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT CASE WHEN x = 'NaN' THEN 0 WHEN x > 0 THEN 1 WHEN x < 0 THEN -1 ELSE 0 END::double precision $$;

-- ROUND(x, places [, cut]): half away from zero; a third argument other than 0 cuts instead.
CREATE OR REPLACE FUNCTION public.tsql_round(x bigint, places double precision, cut double precision DEFAULT NULL)
RETURNS bigint LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    n integer;
    p double precision;
BEGIN
    IF x IS NULL OR places IS NULL THEN RETURN NULL; END IF;
    n := public.tsqlrt_int(places)::integer;
    IF n >= 0 THEN RETURN x; END IF;
    IF n < -308 THEN RETURN 0; END IF;  -- nothing is left at that scale
    p := 10::double precision ^ (-n);
    IF cut IS NOT NULL AND public.tsqlrt_int(cut) <> 0 THEN
        RETURN public.tsqlrt_int(trunc(x / p) * p);
    END IF;
    RETURN public.tsqlrt_int(public.tsqlrt_round_decimal(x::double precision, n));
END $$;
CREATE OR REPLACE FUNCTION public.tsql_round(x integer, places double precision, cut double precision DEFAULT NULL)
RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.tsql_round(x::bigint, places, cut) $$;
CREATE OR REPLACE FUNCTION public.tsql_round(x smallint, places double precision, cut double precision DEFAULT NULL)
RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.tsql_round(x::bigint, places, cut) $$;
CREATE OR REPLACE FUNCTION public.tsql_round(x double precision, places double precision,
                                             cut double precision DEFAULT NULL)
RETURNS double precision LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    n integer;
BEGIN
    IF x IS NULL OR places IS NULL THEN RETURN NULL; END IF;
    n := public.tsqlrt_int(places)::integer;
    IF n < -308 THEN RETURN 0; END IF;  -- nothing is left at that scale
    IF cut IS NOT NULL AND public.tsqlrt_int(cut) <> 0 THEN RETURN public.tsqlrt_truncate_decimal(x, n); END IF;
    RETURN public.tsqlrt_round_decimal(x, n);
END $$;

CREATE OR REPLACE FUNCTION public.tsql_isnumeric(v text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NOT NULL AND (public.tsqlrt_parse_number(v)).ok THEN 1 ELSE 0 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isnumeric(v bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN 0 ELSE 1 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isnumeric(v integer) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN 0 ELSE 1 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isnumeric(v smallint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN 0 ELSE 1 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isnumeric(v double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN 0 ELSE 1 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isnumeric(v timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 0::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isnumeric(v bytea) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 0::bigint $$;

-- STR(x [, length [, decimals]]): right-aligned in length characters, stars when it does not fit.
CREATE OR REPLACE FUNCTION public.tsql_str(x double precision, length double precision DEFAULT NULL,
                                           decimals double precision DEFAULT NULL)
RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    width bigint := coalesce(public.tsqlrt_int(length), 10);
    places bigint := least(coalesce(public.tsqlrt_int(decimals), 0), 16);
    s text;
BEGIN
    IF x IS NULL OR width < 0 THEN RETURN NULL; END IF;
    width := least(width, 8000);
    s := public.tsqlrt_fixed(public.tsqlrt_round_decimal(x, places::integer), places::integer);
    IF octet_length(s) > width THEN RETURN repeat('*', width::integer); END IF;
    RETURN lpad(s, width::integer, ' ');
END $$;
)SQL";
}

}  // namespace tsql::pgruntime
