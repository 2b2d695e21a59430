// The server's copy of CAST/CONVERT (Conversions.cpp) and of the helper
// functions the generated SQL calls (RuntimeFunctions.cpp, CatalogFunctions.cpp).
// A value of any type arrives by its own overload and travels on as one of
// the kinds the engine knows (text, integer, real, date, bytes).

#include "PostgresRuntimeParts.h"

namespace tsql::pgruntime {

// The public entry points (tsql_cast, tsql_date, tsql_num and the rest) are overloaded by argument
// type, and PostgreSQL picks the overload. The tsqlrt_ functions do the shared work behind them.
// Order counts inside the script too: a LANGUAGE sql body is checked when it is created, so
// tsqlrt_convert stands before the tsql_cast overloads and each bigint overload before the integer
// and smallint ones that forward to it. A plpgsql body looks up its calls only when it runs, so
// tsqlrt_type may call tsqlrt_type_arg, which is defined after it.
const char* conversionFunctionsSql() {
    // tsqlrt_type splits a declared name at its first parenthesis and matches the folded words.
    // "nvarchar(20)" gives words "nvarchar" and args {20}, so kind text, unicode true, size 20.
    // "national varchar(10)" loses its first nine characters, gains an "n" and is read as
    // nvarchar. "float(24)" is real, while "float(25)" and plain "float" are float. A decimal
    // keeps its scale but not its precision: "decimal(18,2)" yields scale 2. Size 0 means no
    // limit, which is what "max" gives; a bare "varchar" has size 1. A null or unlisted name
    // leaves the kind unknown instead of failing.
    return R"SQL(
-- A type name as T-SQL, the Jet words or plain SQL write it: its kind (unknown, int, smallint, tinyint,
-- bigint, bit, real, float, decimal, money, text, datetime, blob), size, scale and flags.
CREATE OR REPLACE FUNCTION public.tsqlrt_type(declared text, OUT kind text, OUT size integer, OUT scale integer,
                                               OUT unicode boolean, OUT small boolean, OUT long boolean)
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    s text COLLATE "C" := public.tsqlrt_fold(btrim(coalesce(declared, ''), E' \t\r\n')) COLLATE "C";
    words text COLLATE "C";
    args text[];
    open integer := strpos(s, '(');
BEGIN
    kind := 'unknown';
    size := 0;
    scale := 0;
    unicode := false;
    small := false;
    long := false;
    IF open > 0 THEN
        words := left(s, open - 1);
        args := string_to_array(split_part(substr(s, open + 1), ')', 1), ',');
        FOR k IN 1 .. coalesce(array_length(args, 1), 0) LOOP
            args[k] := btrim(args[k], E' \t\r\n');
        END LOOP;
    ELSE
        words := s;
        args := ARRAY[]::text[];
    END IF;
    words := btrim(regexp_replace(words, '[ \t]+', ' ', 'g'), ' ');
    IF words LIKE 'national %' THEN words := 'n' || substr(words, 10); END IF;
    IF words IN ('int', 'integer', 'long', 'counter', 'autoincrement', 'int4', 'mediumint', 'int identity') THEN
        kind := 'int';
    ELSIF words IN ('smallint', 'short', 'int2') THEN
        kind := 'smallint';
    ELSIF words IN ('tinyint', 'byte') THEN
        kind := 'tinyint';
    ELSIF words IN ('bigint', 'int8', 'unsigned big int') THEN
        kind := 'bigint';
    ELSIF words IN ('bit', 'boolean', 'bool', 'yesno', 'logical') THEN
        kind := 'bit';
    ELSIF words IN ('real', 'single', 'float4') THEN
        kind := 'real';
    ELSIF words = 'float' THEN
        kind := CASE WHEN coalesce(array_length(args, 1), 0) > 0 AND public.tsqlrt_type_arg(args, 1, 53) <= 24
                     THEN 'real' ELSE 'float' END;
    ELSIF words IN ('double', 'double precision', 'float8') THEN
        kind := 'float';
    ELSIF words IN ('decimal', 'numeric', 'dec') THEN
        kind := 'decimal';
        scale := public.tsqlrt_type_arg(args, 2, 0);
    ELSIF words IN ('money', 'currency', 'smallmoney') THEN
        kind := 'money';
        scale := 4;
        small := words = 'smallmoney';
    ELSIF words IN ('char', 'character', 'nchar', 'ncharacter') THEN
        kind := 'text';
        unicode := left(words, 1) = 'n';
        size := public.tsqlrt_type_arg(args, 1, 1);
    ELSIF words IN ('varchar', 'nvarchar', 'character varying', 'nchar varying', 'varchar2', 'string') THEN
        kind := 'text';
        unicode := left(words, 1) = 'n';
        size := public.tsqlrt_type_arg(args, 1, CASE WHEN words = 'string' THEN 0 ELSE 1 END);
    ELSIF words = 'text' THEN
        kind := 'text';
        IF coalesce(array_length(args, 1), 0) = 0 THEN
            long := true;
        ELSE
            size := public.tsqlrt_type_arg(args, 1, 255);
            unicode := true;
        END IF;
    ELSIF words IN ('ntext', 'memo', 'longtext', 'clob', 'longchar') THEN
        kind := 'text';
        long := true;
        unicode := words <> 'clob';
    ELSIF words IN ('uniqueidentifier', 'guid') THEN
        kind := 'text';
        size := 38;
    ELSIF words IN ('datetime', 'date', 'datetime2', 'time', 'datetimeoffset', 'smalldatetime') THEN
        kind := 'datetime';
        small := words = 'smalldatetime';
    ELSIF words IN ('binary', 'varbinary', 'blob', 'image', 'longbinary', 'oleobject', 'timestamp', 'rowversion') THEN
        kind := 'blob';
    END IF;
END $$;

-- A type's k-th argument: "max" is 0, an absent one the fallback, digits as atoi reads them.
CREATE OR REPLACE FUNCTION public.tsqlrt_type_arg(args text[], k integer, fallback integer) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN coalesce(array_length(args, 1), 0) < k OR args[k] = '' THEN fallback
                WHEN args[k] = 'max' THEN 0
                ELSE coalesce((regexp_match(args[k] COLLATE "C", '^[ \t]*([+-]?[0-9]{1,9})'))[1]::integer, 0) END $$;

-- The longest start of a text within that many units of a declared length (see DATALENGTH); a
-- character is never split.
CREATE OR REPLACE FUNCTION public.tsqlrt_left_units(s text, units integer, unicode boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    used integer := 0;
    taken integer := 0;
    c integer;
    width integer;
BEGIN
    FOR k IN 1 .. length(s) LOOP
        c := ascii(substr(s, k, 1));
        width := CASE WHEN unicode THEN CASE WHEN c >= 65536 THEN 2 ELSE 1 END
                      ELSE CASE WHEN c < 128 THEN 1 ELSE 2 END END;
        EXIT WHEN used + width > units;
        used := used + width;
        taken := k;
    END LOOP;
    RETURN left(s, taken);
END $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_declared_length(s text, unicode boolean) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT (public.tsql_datalength(s, CASE WHEN unicode THEN 1 ELSE 0 END) / CASE WHEN unicode THEN 2 ELSE 1 END)::integer $$;

-- A number's text the way SQL Server writes its type: decimals at their scale, money with two places,
-- floats with six significant digits.
CREATE OR REPLACE FUNCTION public.tsqlrt_number_text(is_integer boolean, iv bigint, rv double precision,
                                                      from_kind text, from_scale integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN is_integer THEN
            CASE WHEN from_kind = 'decimal' AND from_scale > 0 THEN public.tsqlrt_fixed_text(iv::double precision, from_scale)
                 WHEN from_kind = 'money' THEN public.tsqlrt_fixed_text(iv::double precision, 2)
                 ELSE iv::text END
        WHEN from_kind = 'decimal' THEN public.tsqlrt_fixed_text(rv, from_scale)
        WHEN from_kind = 'money' THEN public.tsqlrt_fixed_text(rv, 2)
        WHEN from_kind IN ('float', 'real') THEN public.tsqlrt_float_text(rv)
        WHEN from_kind IN ('int', 'smallint', 'tinyint', 'bigint', 'bit') THEN public.tsqlrt_int(rv)::text
        ELSE public.tsqlrt_format_real(rv) END $$;

-- CAST and CONVERT on a value of one of the engine's kinds ('text', 'integer', 'real', 'date', 'blob'),
-- from a type to a type; the style applies to dates and floats written as text. The result travels as
-- text: a text, a whole number's digits, a real's exact digits, a date's canonical text, bytes as \x hex.
CREATE OR REPLACE FUNCTION public.tsqlrt_convert(kind text, tv text, iv bigint, rv double precision, dv timestamp,
                                                  bv bytea, from_name text, to_name text, style integer)
RETURNS text LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    f record := public.tsqlrt_type(from_name);
    t record := public.tsqlrt_type(to_name);
    s text COLLATE "C";
    r numeric;
    x double precision;
    n record;
BEGIN
    -- The engine holds a date as its canonical text: from here on a date is that text.
    IF kind = 'date' THEN
        kind := 'text';
        tv := public.tsqlrt_canonical(dv);
    END IF;
    IF t.kind = 'unknown' THEN
        RETURN CASE kind WHEN 'text' THEN tv WHEN 'integer' THEN iv::text WHEN 'real' THEN public.tsqlrt_real_text(rv)
                         ELSE '\x' || encode(bv, 'hex') END;
    END IF;
    -- A value whose type is a date is read as one (with the style only on its way to a date).
    IF f.kind = 'datetime' AND t.kind IN ('text', 'datetime', 'float', 'real') OR t.kind = 'datetime' THEN
        IF kind = 'blob' THEN PERFORM public.tsqlrt_conversion_error('datetime', 529); END IF;
        IF t.kind = 'datetime' AND NOT t.small AND f.kind = 'datetime' AND kind = 'text'
           AND public.tsqlrt_is_canonical(tv) AND right(tv, 1) IN ('0', '3', '7') THEN
            -- A datetime already on a tick stays as it is (one column into another).
            RETURN tv;
        END IF;
        dv := CASE kind WHEN 'text' THEN public.tsqlrt_read_date(tv, CASE WHEN t.kind = 'datetime' THEN style ELSE -1 END)
                        WHEN 'integer' THEN public.tsqlrt_read_date(iv)
                        ELSE public.tsqlrt_read_date(rv) END;
    END IF;
    CASE t.kind
    WHEN 'text' THEN
        IF f.kind = 'datetime' THEN
            s := public.tsqlrt_date_text(dv, style);
        ELSIF kind IN ('integer', 'real') THEN
            IF f.kind IN ('float', 'real') AND style IN (1, 2) THEN
                x := CASE WHEN kind = 'integer' THEN iv::double precision ELSE rv END;
                s := ltrim(to_char(x, CASE WHEN style = 1 THEN '9.9999999EEEE' ELSE '9.999999999999999EEEE' END));
            ELSE
                s := public.tsqlrt_number_text(kind = 'integer', iv, rv, f.kind, f.scale);
            END IF;
        ELSIF kind = 'text' THEN
            s := tv;
        ELSE
            s := convert_from(bv, 'UTF8');
        END IF;
        IF t.size > 0 AND octet_length(s) > t.size THEN s := public.tsqlrt_left_units(s, t.size, t.unicode); END IF;
        RETURN s;
    WHEN 'datetime' THEN
        RETURN public.tsqlrt_canonical(CASE WHEN t.small THEN public.tsqlrt_round_smalldatetime(dv)
                                            ELSE public.tsqlrt_round_datetime(dv) END);
    WHEN 'int', 'smallint', 'tinyint', 'bigint', 'bit' THEN
        IF kind = 'integer' THEN
            r := iv;
        ELSIF kind = 'real' AND f.kind = 'datetime' THEN
            -- Days: rounded half away from zero.
            r := sign(rv) * (floor(abs(rv)) + CASE WHEN abs(rv) - floor(abs(rv)) >= 0.5 THEN 1 ELSE 0 END);
        ELSIF kind = 'real' THEN
            -- Beyond bigint nothing holds it; smaller types say so below.
            IF rv = 'NaN' OR (t.kind = 'bigint' AND (trunc(rv) >= 9223372036854775808.0 OR trunc(rv) <= -9223372036854775809.0)) THEN
                PERFORM public.tsqlrt_fail('22003', 8115, 'Arithmetic overflow error converting expression to data type bigint.');
            END IF;
            r := public.tsqlrt_int(rv);
        ELSIF kind = 'text' AND f.kind = 'datetime' THEN
            r := floor(public.tsqlrt_ms(public.tsqlrt_read_date(tv))::double precision / 86400000.0 + 0.5);
        ELSIF kind = 'text' THEN
            s := btrim(tv, E' \t\r\n');
            IF s = '' THEN
                r := 0;
            ELSIF t.kind = 'bit' AND public.tsqlrt_fold(s) COLLATE "C" IN ('true', 'false') THEN
                RETURN CASE WHEN public.tsqlrt_fold(s) COLLATE "C" = 'true' THEN '1' ELSE '0' END;
            ELSE
                n := public.tsqlrt_parse_number(s);
                IF NOT n.ok OR NOT n.integral THEN
                    PERFORM public.tsqlrt_conversion_error(CASE WHEN t.kind = 'bit' THEN 'bit' ELSE 'int' END, 245);
                END IF;
                r := n.int_value;
            END IF;
        ELSE
            PERFORM public.tsqlrt_conversion_error('int', 529);
        END IF;
        IF t.kind = 'bit' THEN RETURN CASE WHEN r <> 0 THEN '1' ELSE '0' END; END IF;
        IF t.kind = 'tinyint' AND (r < 0 OR r > 255) THEN
            PERFORM public.tsqlrt_fail('22003', 220, 'Arithmetic overflow error for data type tinyint.');
        ELSIF t.kind = 'smallint' AND (r < -32768 OR r > 32767) THEN
            PERFORM public.tsqlrt_fail('22003', 220, 'Arithmetic overflow error for data type smallint.');
        ELSIF t.kind = 'int' AND (r < -2147483648 OR r > 2147483647) THEN
            PERFORM public.tsqlrt_fail('22003', 8115, 'Arithmetic overflow error converting expression to data type int.');
        END IF;
        RETURN r::text;
    WHEN 'decimal', 'money' THEN
        IF f.kind = 'datetime' THEN PERFORM public.tsqlrt_conversion_error('numeric', 529); END IF;
        x := public.tsqlrt_read_real(kind, tv, iv, rv, CASE WHEN t.kind = 'money' THEN 'money' ELSE 'numeric' END, false);
        IF kind = 'integer' AND t.scale >= 0 THEN RETURN iv::text; END IF;
        RETURN public.tsqlrt_real_text(public.tsqlrt_round_decimal(x, t.scale));
    WHEN 'float', 'real' THEN
        IF f.kind = 'datetime' THEN
            x := public.tsqlrt_ms(dv)::double precision / 86400000.0;
        ELSE
            x := public.tsqlrt_read_real(kind, tv, iv, rv, 'float', true);
            IF t.kind = 'real' THEN x := public.tsqlrt_single(x); END IF;
        END IF;
        RETURN public.tsqlrt_real_text(x);
    WHEN 'blob' THEN
        IF kind = 'blob' THEN RETURN '\x' || encode(bv, 'hex'); END IF;
        IF kind = 'text' THEN RETURN '\x' || encode(convert_to(tv, 'UTF8'), 'hex'); END IF;
        PERFORM public.tsqlrt_conversion_error('varbinary', 529);
    END CASE;
    RETURN NULL;
END $$;

-- A value read as a double; a text that is no number fails with error 8114.
CREATE OR REPLACE FUNCTION public.tsqlrt_read_real(kind text, tv text, iv bigint, rv double precision,
                                                    type_name text, empty_is_zero boolean) RETURNS double precision
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    n record;
BEGIN
    IF kind = 'integer' THEN RETURN iv; END IF;
    IF kind = 'real' THEN RETURN rv; END IF;
    IF kind = 'text' THEN
        IF empty_is_zero AND btrim(tv, E' \t\r\n') = '' THEN RETURN 0; END IF;
        n := public.tsqlrt_parse_number(tv);
        IF NOT n.ok THEN
            PERFORM public.tsqlrt_fail('22018', 8114, 'Error converting data type varchar to ' || type_name || '.');
        END IF;
        RETURN n.real_value;
    END IF;
    PERFORM public.tsqlrt_conversion_error(type_name, 529);
    RETURN NULL;
END $$;

-- A double as a 4-byte float holds it (beyond its range, an infinity; below, a zero).
CREATE OR REPLACE FUNCTION public.tsqlrt_single(x double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN x = 'NaN' OR x = 'Infinity' OR x = '-Infinity' THEN x
                WHEN abs(x) >= 3.4028235677973366e38 THEN CASE WHEN x > 0 THEN 'Infinity' ELSE '-Infinity' END::double precision
                WHEN abs(x) <= 7.006492321624085e-46 THEN CASE WHEN x < 0 THEN '-0' ELSE '0' END::double precision
                ELSE x::real::double precision END $$;

CREATE OR REPLACE FUNCTION public.tsql_cast(v text, from_name text, to_name text, style bigint DEFAULT -1)
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                ELSE public.tsqlrt_convert('text', v, NULL, NULL, NULL, NULL, from_name, to_name, style::integer) END $$;
CREATE OR REPLACE FUNCTION public.tsql_cast(v bigint, from_name text, to_name text, style bigint DEFAULT -1)
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                ELSE public.tsqlrt_convert('integer', NULL, v, NULL, NULL, NULL, from_name, to_name, style::integer) END $$;
CREATE OR REPLACE FUNCTION public.tsql_cast(v integer, from_name text, to_name text, style bigint DEFAULT -1)
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.tsql_cast(v::bigint, from_name, to_name, style) $$;
CREATE OR REPLACE FUNCTION public.tsql_cast(v smallint, from_name text, to_name text, style bigint DEFAULT -1)
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.tsql_cast(v::bigint, from_name, to_name, style) $$;
CREATE OR REPLACE FUNCTION public.tsql_cast(v double precision, from_name text, to_name text, style bigint DEFAULT -1)
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                ELSE public.tsqlrt_convert('real', NULL, NULL, v, NULL, NULL, from_name, to_name, style::integer) END $$;
CREATE OR REPLACE FUNCTION public.tsql_cast(v timestamp, from_name text, to_name text, style bigint DEFAULT -1)
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                ELSE public.tsqlrt_convert('date', NULL, NULL, NULL, v, NULL, from_name, to_name, style::integer) END $$;
CREATE OR REPLACE FUNCTION public.tsql_cast(v bytea, from_name text, to_name text, style bigint DEFAULT -1)
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                ELSE public.tsqlrt_convert('blob', NULL, NULL, NULL, NULL, v, from_name, to_name, style::integer) END $$;

-- A value on its way to a date: the canonical date on a datetime tick.
CREATE OR REPLACE FUNCTION public.tsql_date(v text, style bigint DEFAULT -1) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$
    SELECT public.tsqlrt_canonical(public.tsqlrt_round_datetime(public.tsqlrt_read_date(v, style::integer))) $$;
CREATE OR REPLACE FUNCTION public.tsql_date(v bigint, style bigint DEFAULT -1) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$
    SELECT public.tsqlrt_canonical(public.tsqlrt_round_datetime(public.tsqlrt_read_date(v))) $$;
CREATE OR REPLACE FUNCTION public.tsql_date(v integer, style bigint DEFAULT -1) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT public.tsql_date(v::bigint, style) $$;
CREATE OR REPLACE FUNCTION public.tsql_date(v double precision, style bigint DEFAULT -1) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$
    SELECT public.tsqlrt_canonical(public.tsqlrt_round_datetime(public.tsqlrt_read_date(v))) $$;
CREATE OR REPLACE FUNCTION public.tsql_date(v timestamp, style bigint DEFAULT -1) RETURNS text
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT public.tsqlrt_canonical(public.tsqlrt_round_datetime(v)) $$;

-- A text read as a number (comparison with a number, arithmetic): "" is 0; a text that is no number
-- fails with error 245. On the server a number read from text is always a double.
CREATE OR REPLACE FUNCTION public.tsql_num(v text) RETURNS double precision
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    n record;
BEGIN
    IF btrim(v, E' \t\r\n') = '' THEN RETURN 0; END IF;
    n := public.tsqlrt_parse_number(v);
    IF NOT n.ok THEN PERFORM public.tsqlrt_conversion_error('int', 245); END IF;
    RETURN CASE WHEN n.integral THEN n.int_value::double precision ELSE n.real_value END;
END $$;
CREATE OR REPLACE FUNCTION public.tsql_num(v bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION public.tsql_num(v integer) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT v::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_num(v smallint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT v::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_num(v double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT v $$;

-- "+" on values whose type shows only when they arrive: two texts join, anything else adds as numbers.
CREATE OR REPLACE FUNCTION public.tsql_add(a text, b text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT a || b $$;
CREATE OR REPLACE FUNCTION public.tsql_add(a bigint, b bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION public.tsql_add(a integer, b integer) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT a::bigint + b $$;
CREATE OR REPLACE FUNCTION public.tsql_add(a smallint, b smallint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT a::bigint + b $$;
CREATE OR REPLACE FUNCTION public.tsql_add(a double precision, b double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION public.tsql_add(a text, b double precision) RETURNS double precision
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT public.tsql_num(a) + b $$;
CREATE OR REPLACE FUNCTION public.tsql_add(a double precision, b text) RETURNS double precision
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT a + public.tsql_num(b) $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_divide_by_zero() RETURNS void
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$ SELECT public.tsqlrt_fail('22012', 8134, 'Divide by zero error encountered.') $$;

-- "/" on two whole numbers: integer division (toward zero).
CREATE OR REPLACE FUNCTION public.tsql_div(a bigint, b bigint, mode bigint DEFAULT 2) RETURNS bigint
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
    IF b = 0 THEN PERFORM public.tsqlrt_divide_by_zero(); END IF;
    IF b = -1 AND a = -9223372036854775808 THEN
        PERFORM public.tsqlrt_fail('22003', 8115, 'Arithmetic overflow error converting expression to data type bigint.');
    END IF;
    RETURN a / b;
END $$;
CREATE OR REPLACE FUNCTION public.tsql_div(a integer, b integer, mode bigint DEFAULT 2) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.tsql_div(a::bigint, b::bigint, mode) $$;
CREATE OR REPLACE FUNCTION public.tsql_div(a smallint, b smallint, mode bigint DEFAULT 2) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.tsql_div(a::bigint, b::bigint, mode) $$;
-- "/" where a side is no whole number: a double's division.
CREATE OR REPLACE FUNCTION public.tsql_div(a double precision, b double precision, mode bigint DEFAULT 2)
RETURNS double precision LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
    IF b = 0 THEN PERFORM public.tsqlrt_divide_by_zero(); END IF;
    RETURN a / b;
END $$;

CREATE OR REPLACE FUNCTION public.tsql_mod(a bigint, b bigint) RETURNS bigint
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
    IF b = 0 THEN PERFORM public.tsqlrt_divide_by_zero(); END IF;
    RETURN a % b;
END $$;
CREATE OR REPLACE FUNCTION public.tsql_mod(a integer, b integer) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.tsql_mod(a::bigint, b::bigint) $$;
CREATE OR REPLACE FUNCTION public.tsql_mod(a smallint, b smallint) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.tsql_mod(a::bigint, b::bigint) $$;
-- The remainder of doubles is exact (fmod): worked on their exact decimals.
CREATE OR REPLACE FUNCTION public.tsql_mod(a double precision, b double precision) RETURNS double precision
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
    IF b = 0 THEN PERFORM public.tsqlrt_divide_by_zero(); END IF;
    IF a = 'NaN' OR b = 'NaN' OR a = 'Infinity' OR a = '-Infinity' THEN RETURN 'NaN'; END IF;
    IF b = 'Infinity' OR b = '-Infinity' THEN RETURN a; END IF;
    RETURN mod(public.tsqlrt_exact(a), public.tsqlrt_exact(b))::double precision;
END $$;

-- A decimal result of arithmetic at its scale: only the binary rest of the double goes.
CREATE OR REPLACE FUNCTION public.tsql_at_scale(v double precision, scale bigint) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    p double precision;
    scaled double precision;
    r double precision;
BEGIN
    IF v IS NULL OR scale IS NULL THEN RETURN v; END IF;
    IF v = 'NaN' OR v = 'Infinity' OR v = '-Infinity' OR scale > 308 OR scale < -308 THEN RETURN v; END IF;
    p := 10::double precision ^ scale;
    IF abs(v) >= 9e15 / p THEN RETURN v; END IF;
    scaled := v * p;
    IF abs(scaled) >= 9e15 THEN RETURN v; END IF;
    -- Half away from zero, as C's round.
    scaled := sign(scaled) * (floor(abs(scaled)) + CASE WHEN abs(scaled) - floor(abs(scaled)) >= 0.5 THEN 1 ELSE 0 END);
    r := scaled / p;
    RETURN CASE WHEN r = 0 THEN 0 ELSE r END;
END $$;
CREATE OR REPLACE FUNCTION public.tsql_at_scale(v bigint, scale bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION public.tsql_at_scale(v integer, scale bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::bigint $$;

-- An error raised where a value is expected: 512 for a subquery of more than one row. The second form
-- takes its type from its second argument, to stand in a CASE beside values of that type.
CREATE OR REPLACE FUNCTION public.tsql_error(code bigint) RETURNS bigint
LANGUAGE plpgsql VOLATILE PARALLEL SAFE AS $$
BEGIN
    IF code = 512 THEN
        PERFORM public.tsqlrt_fail('21000', 512, 'Subquery returned more than 1 value. This is not permitted when the '
            'subquery follows =, !=, <, <= , >, >= or when the subquery is used as an expression.');
    END IF;
    PERFORM public.tsqlrt_fail('2F000', code::integer, 'error ' || code);
    RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION public.tsql_error(code bigint, model anyelement) RETURNS anyelement
LANGUAGE plpgsql VOLATILE PARALLEL SAFE AS $$
BEGIN
    PERFORM public.tsql_error(code);
    RETURN model;
END $$;

-- T-SQL LIKE on the texts' bytes, as the engine matches: %, _, [set], [^set], an escape character;
-- ASCII letters without regard to case.
CREATE OR REPLACE FUNCTION public.tsqlrt_like_at(s bytea, i integer, p bytea, j integer, escape integer)
RETURNS boolean LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    sn integer := length(s);
    pn integer := length(p);
    c integer;
    pc integer;
    next integer;
    pnext integer;
    q integer;
    negate boolean;
    matched boolean;
    lo integer;
    hi integer;
BEGIN
    WHILE j < pn LOOP
        pc := get_byte(p, j);
        IF escape <> 0 AND pc = escape AND j + 1 < pn THEN
            IF i >= sn THEN RETURN false; END IF;
            IF public.tsqlrt_fold_byte(get_byte(s, i)) <> public.tsqlrt_fold_byte(get_byte(p, j + 1)) THEN
                RETURN false;
            END IF;
            i := i + 1;
            j := j + 2;
            CONTINUE;
        END IF;
        IF pc = 37 THEN  -- %
            WHILE j < pn AND get_byte(p, j) = 37 LOOP j := j + 1; END LOOP;
            IF j >= pn THEN RETURN true; END IF;
            LOOP
                IF public.tsqlrt_like_at(s, i, p, j, escape) THEN RETURN true; END IF;
                IF i >= sn THEN RETURN false; END IF;
                i := i + 1;
            END LOOP;
        END IF;
        IF i >= sn THEN RETURN false; END IF;
        -- One character of the text: a whole UTF-8 sequence.
        next := i + 1;
        WHILE next < sn AND (get_byte(s, next) & 192) = 128 LOOP next := next + 1; END LOOP;
        IF pc = 95 THEN  -- _
            i := next;
            j := j + 1;
            CONTINUE;
        END IF;
        IF pc = 91 THEN  -- [
            q := j + 1;
            negate := q < pn AND get_byte(p, q) = 94;
            IF negate THEN q := q + 1; END IF;
            matched := false;
            c := public.tsqlrt_fold_byte(get_byte(s, i));
            WHILE q < pn AND get_byte(p, q) <> 93 LOOP
                lo := public.tsqlrt_fold_byte(get_byte(p, q));
                IF q + 2 < pn AND get_byte(p, q + 1) = 45 AND get_byte(p, q + 2) <> 93 THEN
                    hi := public.tsqlrt_fold_byte(get_byte(p, q + 2));
                    IF c >= lo AND c <= hi THEN matched := true; END IF;
                    q := q + 3;
                ELSE
                    IF c = lo THEN matched := true; END IF;
                    q := q + 1;
                END IF;
            END LOOP;
            IF q >= pn THEN  -- no closing bracket: a literal [
                IF get_byte(s, i) <> 91 THEN RETURN false; END IF;
                i := next;
                j := j + 1;
                CONTINUE;
            END IF;
            IF matched = negate THEN RETURN false; END IF;
            i := next;
            j := q + 1;
            CONTINUE;
        END IF;
        -- The whole character.
        pnext := j + 1;
        WHILE pnext < pn AND (get_byte(p, pnext) & 192) = 128 LOOP pnext := pnext + 1; END LOOP;
        IF pnext - j <> next - i THEN RETURN false; END IF;
        FOR k IN 0 .. next - i - 1 LOOP
            IF public.tsqlrt_fold_byte(get_byte(s, i + k)) <> public.tsqlrt_fold_byte(get_byte(p, j + k)) THEN
                RETURN false;
            END IF;
        END LOOP;
        i := next;
        j := pnext;
    END LOOP;
    RETURN i >= sn;
END $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_fold_byte(b integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT CASE WHEN b BETWEEN 65 AND 90 THEN b + 32 ELSE b END $$;

CREATE OR REPLACE FUNCTION public.tsql_like(s text, pattern text, escape text DEFAULT NULL) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN s IS NULL OR pattern IS NULL THEN NULL
                WHEN public.tsqlrt_like_at(convert_to(s, 'UTF8'), 0, convert_to(pattern, 'UTF8'), 0,
                         CASE WHEN escape IS NULL OR escape = '' THEN 0 ELSE get_byte(convert_to(escape, 'UTF8'), 0) END)
                THEN 1 ELSE 0 END::bigint $$;

-- The value a text column of that declared length stores: the text itself when it fits, without the
-- trailing blanks beyond the length; error 8152 when characters would be lost.
CREATE OR REPLACE FUNCTION public.tsql_fit(v text, size bigint, unicode bigint) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    wide boolean := unicode <> 0;
BEGIN
    IF v IS NULL OR size IS NULL OR size <= 0 OR octet_length(v) <= size THEN RETURN v; END IF;
    IF public.tsqlrt_declared_length(v, wide) <= size THEN RETURN v; END IF;
    IF public.tsqlrt_declared_length(rtrim(v, ' '), wide) > size THEN
        PERFORM public.tsqlrt_fail('22001', 8152, 'String or binary data would be truncated.');
    END IF;
    RETURN public.tsqlrt_left_units(v, size::integer, wide);
END $$;
CREATE OR REPLACE FUNCTION public.tsql_fit(v bytea, size bigint, unicode bigint) RETURNS bytea
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

-- OBJECT_ID(name [, type]): the engine's id of a table or view (U, V) of the current schema, of a
-- catalogue's schema ("catalog..name") or a temporary one ("#name"); NULL for anything else.
-- Procedures and functions are the client's: the server knows none.
CREATE OR REPLACE FUNCTION public.tsql_object_id(name text, wanted text DEFAULT NULL) RETURNS bigint
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    parts text[] := ARRAY[''];
    bracket boolean := false;
    c text COLLATE "C";
    object text COLLATE "C";
    catalog text COLLATE "C" := '';
    kind text COLLATE "C" := upper(btrim(coalesce(wanted, ''), E' \t\r\n')) COLLATE "C";
    schema_key text;
    found record;
    key bytea;
    h bigint := 2166136261;
BEGIN
    IF name IS NULL THEN RETURN NULL; END IF;
    FOR k IN 1 .. length(name) LOOP
        c := substr(name, k, 1) COLLATE "C";
        IF c = '[' AND NOT bracket THEN bracket := true;
        ELSIF c = ']' AND bracket THEN bracket := false;
        ELSIF c = '.' AND NOT bracket THEN parts := parts || ''::text;
        ELSIF c <> '"' THEN parts[array_length(parts, 1)] := parts[array_length(parts, 1)] || c;
        END IF;
    END LOOP;
    object := btrim(parts[array_length(parts, 1)], E' \t\r\n');
    IF object = '' THEN RETURN NULL; END IF;
    IF array_length(parts, 1) >= 3 THEN catalog := parts[array_length(parts, 1) - 2]; END IF;
    IF left(object, 1) = '#' THEN
        schema_key := 'tempdb';
        SELECT c2.relname, c2.relkind INTO found FROM pg_class c2
        WHERE c2.relnamespace = pg_my_temp_schema() AND c2.relkind IN ('r', 'p', 'v', 'm')
          AND public.tsqlrt_fold(c2.relname::text) COLLATE "C" IN (public.tsqlrt_fold(object) COLLATE "C",
                                                                    public.tsqlrt_fold(substr(object, 2)) COLLATE "C")
        LIMIT 1;
    ELSIF catalog <> '' AND public.tsqlrt_fold(catalog) COLLATE "C" <> 'tempdb' THEN
        SELECT c2.relname, c2.relkind, n.nspname INTO found FROM pg_class c2 JOIN pg_namespace n ON n.oid = c2.relnamespace
        WHERE public.tsqlrt_fold(n.nspname::text) COLLATE "C" = public.tsqlrt_fold(catalog) COLLATE "C"
          AND c2.relkind IN ('r', 'p', 'v', 'm')
          AND public.tsqlrt_fold(c2.relname::text) COLLATE "C" = public.tsqlrt_fold(object) COLLATE "C"
        LIMIT 1;
        IF found IS NULL THEN RETURN NULL; END IF;
        schema_key := public.tsqlrt_fold(found.nspname::text);
    ELSE
        schema_key := 'main';
        -- The name as it is written is the catalogue's index's to find; only
        -- a name written in other letter case reads every name of the schema
        -- (the system tables' views ask this for each of their rows).
        SELECT c2.relname, c2.relkind INTO found FROM pg_class c2
        WHERE c2.relname = object::name AND c2.relnamespace = current_schema()::regnamespace
          AND c2.relkind IN ('r', 'p', 'v', 'm')
          AND public.tsqlrt_fold(c2.relname::text) COLLATE "C" = public.tsqlrt_fold(object) COLLATE "C";
        IF found.relname IS NULL THEN
            SELECT c2.relname, c2.relkind INTO found FROM pg_class c2
            WHERE c2.relnamespace = current_schema()::regnamespace AND c2.relkind IN ('r', 'p', 'v', 'm')
              AND public.tsqlrt_fold(c2.relname::text) COLLATE "C" = public.tsqlrt_fold(object) COLLATE "C"
            LIMIT 1;
        END IF;
    END IF;
    IF found IS NULL OR found.relname IS NULL THEN RETURN NULL; END IF;
    IF kind <> '' AND NOT ((kind = 'U' AND found.relkind IN ('r', 'p')) OR (kind = 'V' AND found.relkind IN ('v', 'm'))) THEN
        RETURN NULL;
    END IF;
    -- FNV-1a of "schema.name" in lower case, as the engine numbers its objects.
    key := convert_to(schema_key || '.' || public.tsqlrt_fold(found.relname::text), 'UTF8');
    FOR k IN 0 .. length(key) - 1 LOOP
        h := ((h # get_byte(key, k)) * 16777619) & 4294967295;
    END LOOP;
    h := h & 2147483647;
    RETURN CASE WHEN h = 0 THEN 1 ELSE h END;
END $$;

-- NEWID: a random GUID in capitals.
CREATE OR REPLACE FUNCTION public.tsql_newid() RETURNS text
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$ SELECT upper(gen_random_uuid()::text) $$;
)SQL";
}

}  // namespace tsql::pgruntime
