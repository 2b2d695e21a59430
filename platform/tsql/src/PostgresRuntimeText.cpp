// The server's copy of the engine's text built-ins (TextFunctions.cpp).
// Letters compare as the engine compares them, ASCII letters without regard
// to case and every other character as it is (the server's own case rules
// would fold more); searches run under the "C" collation, since a column's
// case-blind collation refuses them.

#include "PostgresRuntimeParts.h"

namespace tsql::pgruntime {

// Hands back one constant script of CREATE OR REPLACE statements, so running it again replaces the
// functions it made before. The bodies call tsqlrt_fail, tsqlrt_int and tsqlrt_fold, which the
// script does not create, so the shared helpers must be on the server first. Positions and counts
// arrive as doubles, become whole numbers through tsqlrt_int, and are capped by the text's length
// or 8000 bytes before the cast to integer, which would raise an error on a larger bigint. A
// negative count raises error 536 in LEFT, RIGHT and SUBSTRING but gives NULL in REPLICATE, SPACE
// and STUFF.
const char* textFunctionsSql() {
    // SUBSTRING fixes its end before raising a start below 1, so ('abcdef', -1, 4) ends before 3
    // and gives 'ab'; numeric keeps that sum from overflowing bigint. CHARINDEX and STUFF are not
    // STRICT because a NULL start means 1 and a NULL insert means empty text. REPLACE cuts the
    // original at offsets found in the folded copy, so folding must keep every character's
    // position; inserted text is not searched again. DATALENGTH counts non-ASCII characters twice
    // by subtraction: 'aé' gives 2 + 2 - 1 = 3. REPLICATE rounds up: 3 bytes allow 8002 / 3 = 2667
    // copies, 8001 bytes.
    return R"SQL(
CREATE OR REPLACE FUNCTION public.tsqlrt_invalid_length(function_name text) RETURNS void
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$
    SELECT public.tsqlrt_fail('2F000', 536, 'Invalid length parameter passed to the ' || function_name || ' function.') $$;

-- LEN: characters without the trailing blanks (the second argument, whether the text is Unicode, does not matter).
CREATE OR REPLACE FUNCTION public.tsql_len(s text, unicode double precision DEFAULT 0) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT length(rtrim(s, ' '))::bigint $$;

-- DATALENGTH: bytes of the double-byte code page (ASCII one, any other character two), or two per
-- UTF-16 unit for Unicode text; numbers as the engine stores them.
CREATE OR REPLACE FUNCTION public.tsql_datalength(s text, unicode double precision DEFAULT 0) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN unicode IS NOT NULL AND unicode <> 0
                THEN 2 * (length(s) + length(s) - length(regexp_replace(s COLLATE "C", '[\U00010000-\U0010FFFF]', '', 'g')))
                ELSE length(s) + length(s) - length(regexp_replace(s COLLATE "C", '[^\u0001-\u007F]', '', 'g')) END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_datalength(v bytea, unicode double precision DEFAULT 0) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT octet_length(v)::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_datalength(v bigint, unicode double precision DEFAULT 0) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN NULL ELSE 4 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_datalength(v integer, unicode double precision DEFAULT 0) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN NULL ELSE 4 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_datalength(v smallint, unicode double precision DEFAULT 0) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN NULL ELSE 4 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_datalength(v double precision, unicode double precision DEFAULT 0)
RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN NULL ELSE 8 END::bigint $$;
-- A date is the 23 characters of its canonical text, as the engine keeps it.
CREATE OR REPLACE FUNCTION public.tsql_datalength(v timestamp, unicode double precision DEFAULT 0) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL WHEN unicode IS NOT NULL AND unicode <> 0 THEN 46 ELSE 23 END::bigint $$;

CREATE OR REPLACE FUNCTION public.tsql_left(s text, n double precision) RETURNS text
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    count bigint := public.tsqlrt_int(n);
BEGIN
    IF count < 0 THEN PERFORM public.tsqlrt_invalid_length('left'); END IF;
    RETURN left(s, least(count, length(s))::integer);
END $$;

CREATE OR REPLACE FUNCTION public.tsql_right(s text, n double precision) RETURNS text
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    count bigint := public.tsqlrt_int(n);
BEGIN
    IF count < 0 THEN PERFORM public.tsqlrt_invalid_length('right'); END IF;
    IF count >= length(s) THEN RETURN s; END IF;
    RETURN right(s, count::integer);
END $$;

CREATE OR REPLACE FUNCTION public.tsql_substring(s text, start double precision, n double precision) RETURNS text
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    first numeric := public.tsqlrt_int(start);
    count bigint := public.tsqlrt_int(n);
    stop numeric := first + count;  -- exclusive, 1-based
BEGIN
    IF count < 0 THEN PERFORM public.tsqlrt_invalid_length('substring'); END IF;
    IF first < 1 THEN first := 1; END IF;
    IF stop <= first OR first > length(s) THEN RETURN ''; END IF;
    RETURN substr(s, first::integer, least(stop - first, length(s))::integer);
END $$;

-- CHARINDEX(needle, text [, start]): the 1-based position, 0 when absent.
CREATE OR REPLACE FUNCTION public.tsql_charindex(needle text, hay text, start double precision DEFAULT NULL)
RETURNS bigint LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    first bigint := coalesce(public.tsqlrt_int(start), 1);
    found integer;
BEGIN
    IF needle IS NULL OR hay IS NULL THEN RETURN NULL; END IF;
    IF first < 1 THEN first := 1; END IF;
    IF needle = '' OR first > length(hay) THEN RETURN 0; END IF;
    found := strpos(public.tsqlrt_fold(substr(hay, first::integer)) COLLATE "C", public.tsqlrt_fold(needle) COLLATE "C");
    RETURN CASE WHEN found = 0 THEN 0 ELSE found + first - 1 END;
END $$;

-- REPLACE: every occurrence, found without regard to case, left to right.
CREATE OR REPLACE FUNCTION public.tsql_replace(s text, old text, new text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    folded text COLLATE "C" := public.tsqlrt_fold(s) COLLATE "C";
    wanted text COLLATE "C" := public.tsqlrt_fold(old) COLLATE "C";
    width integer := length(old);
    result text := '';
    at integer := 1;
    found integer;
BEGIN
    IF old = '' THEN RETURN s; END IF;
    LOOP
        found := strpos(substr(folded, at) COLLATE "C", wanted COLLATE "C");
        EXIT WHEN found = 0;
        result := result || substr(s, at, found - 1) || new;
        at := at + found - 1 + width;
    END LOOP;
    RETURN result || substr(s, at);
END $$;

CREATE OR REPLACE FUNCTION public.tsql_reverse(s text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT reverse(s) $$;

-- TRIM: blanks at both ends (other white space stays).
CREATE OR REPLACE FUNCTION public.tsql_trim(s text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT btrim(s, ' ') $$;

-- REPLICATE: stops once the text reaches 8000 bytes.
CREATE OR REPLACE FUNCTION public.tsql_replicate(s text, n double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    count bigint := public.tsqlrt_int(n);
    bytes integer := octet_length(s);
BEGIN
    IF count < 0 THEN RETURN NULL; END IF;
    IF bytes = 0 THEN RETURN ''; END IF;
    RETURN repeat(s, least(count, (7999 + bytes) / bytes)::integer);
END $$;

CREATE OR REPLACE FUNCTION public.tsql_space(n double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    count bigint := public.tsqlrt_int(n);
BEGIN
    IF count < 0 THEN RETURN NULL; END IF;
    RETURN repeat(' ', least(count, 8000)::integer);
END $$;

-- STUFF(text, start, length, insert): NULL when start lies outside the text or length is negative.
CREATE OR REPLACE FUNCTION public.tsql_stuff(s text, start double precision, n double precision, insert text)
RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    first bigint := public.tsqlrt_int(start);
    count bigint := public.tsqlrt_int(n);
    total integer := length(s);
BEGIN
    IF s IS NULL OR first IS NULL OR count IS NULL THEN RETURN NULL; END IF;
    IF first < 1 OR first > total OR count < 0 THEN RETURN NULL; END IF;
    RETURN left(s, first::integer - 1) || coalesce(insert, '') ||
           substr(s, least(first::numeric + count, total + 1)::integer);
END $$;
)SQL";
}

}  // namespace tsql::pgruntime
