// The server's copy of the engine's date reading and writing (sqldb's
// DateTime.cpp, Conversions.cpp) and of its date built-ins
// (DateFunctions.cpp). A date arrives as the
// server's canonical text, as in the engine ("yyyy-mm-dd hh:mm:ss.fff"), or
// a timestamp without time zone; a date given as text is read as the engine
// reads date text, not as the server would. Dates come out as canonical text.

#include "PostgresRuntimeParts.h"

namespace tsql::pgruntime {

// Supplies, as constant C++ string literals, the SQL script that defines date functions in
// PostgreSQL: this function returns the helpers, the one after it the built-ins over them. Text
// passes through a parser into a timestamp, arithmetic runs on the timestamp or on milliseconds
// counted from 1900-01-01, and results are written back as fixed-shape text or numbers. The
// helpers have to be installed before the built-ins, because the server by default checks the body
// of a LANGUAGE sql function when it is created. For the same reason tsqlrt_fold and tsqlrt_fail,
// which these bodies call, must already exist. Nothing is kept between calls.
const char* dateHelpersSql() {
    // The raw literal hands backslashes to the server untouched, so E' \t\r\n' is decoded there
    // and the pattern in tsqlrt_read_date is decoded by its regular expression engine. A body ends
    // at the next $$, so no body may contain that pair. CREATE OR REPLACE matches a function by
    // name and input types: changing an input type adds a second overload beside the old one, and
    // the server refuses to replace a function when its return type or OUT columns change. STRICT
    // functions return NULL for a NULL argument without running their body, which is why the
    // parsers hold no NULL tests.
    return R"SQL(
CREATE OR REPLACE FUNCTION public.tsqlrt_skip_blanks(t text, i integer) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    WHILE ascii(substr(t, i, 1)) IN (32, 9) LOOP i := i + 1; END LOOP;
    RETURN i;
END $$;

-- Up to most digits from position i: their value (-1 when there is none), how many, and where reading stopped.
CREATE OR REPLACE FUNCTION public.tsqlrt_read_digits(t text, i integer, most integer,
                                                      OUT value integer, OUT count integer, OUT next integer)
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    c integer;
BEGIN
    value := 0;
    count := 0;
    next := i;
    WHILE count < most LOOP
        c := ascii(substr(t, next, 1));
        EXIT WHEN c < 48 OR c > 57;
        value := value * 10 + (c - 48);
        count := count + 1;
        next := next + 1;
    END LOOP;
    IF count = 0 THEN value := -1; END IF;
END $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_is_letter(t text, i integer) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT ascii(substr(t, i, 1)) BETWEEN 65 AND 90 OR ascii(substr(t, i, 1)) BETWEEN 97 AND 122 $$;

-- The month a word names by its first three letters (0 for none).
CREATE OR REPLACE FUNCTION public.tsqlrt_month_named(word text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN length(word) < 3 THEN 0
                ELSE coalesce(array_position(ARRAY['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep',
                                                   'oct', 'nov', 'dec'] COLLATE "C",
                                             public.tsqlrt_fold(left(word, 3)) COLLATE "C"), 0) END $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_valid_date(y integer, m integer, d integer) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN y BETWEEN 1 AND 9999 AND m BETWEEN 1 AND 12 THEN
               d BETWEEN 1 AND CASE WHEN m = 2 THEN CASE WHEN (y % 4 = 0 AND y % 100 <> 0) OR y % 400 = 0
                                                         THEN 29 ELSE 28 END
                                    WHEN m IN (4, 6, 9, 11) THEN 30 ELSE 31 END
           ELSE false END $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_make(y integer, m integer, d integer, h integer, mi integer, s integer,
                                               ms integer) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT make_timestamp(y, m, d, h, mi, s) + ms * interval '1 millisecond' $$;

-- A time of day from position i: h[:mm[:ss[.fff]]] [AM|PM].
CREATE OR REPLACE FUNCTION public.tsqlrt_parse_time(input text, start integer, OUT ok boolean, OUT next integer,
                                                     OUT h integer, OUT mi integer, OUT s integer, OUT ms integer)
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    t text COLLATE "C" := input COLLATE "C";
    d record;
    saw_colon boolean := false;
    ampm text COLLATE "C";
    x double precision;
BEGIN
    ok := false;
    mi := 0;
    s := 0;
    ms := 0;
    next := public.tsqlrt_skip_blanks(t, start);
    d := public.tsqlrt_read_digits(t, next, 2);
    IF d.count = 0 THEN RETURN; END IF;
    h := d.value;
    next := d.next;
    IF substr(t, next, 1) = ':' THEN
        next := next + 1;
        saw_colon := true;
        d := public.tsqlrt_read_digits(t, next, 2);
        IF d.count = 0 THEN RETURN; END IF;
        mi := d.value;
        next := d.next;
        IF substr(t, next, 1) = ':' THEN
            next := next + 1;
            d := public.tsqlrt_read_digits(t, next, 2);
            IF d.count = 0 THEN RETURN; END IF;
            s := d.value;
            next := d.next;
            IF substr(t, next, 1) IN ('.', ':') THEN
                next := next + 1;
                d := public.tsqlrt_read_digits(t, next, 9);
                IF d.count = 0 THEN RETURN; END IF;
                next := d.next;
                -- Rounded half away from zero to the millisecond, never up to the next second.
                x := d.value::double precision / (10::double precision ^ d.count) * 1000.0;
                ms := floor(x)::integer + CASE WHEN x - floor(x) >= 0.5 THEN 1 ELSE 0 END;
                IF ms = 1000 THEN ms := 999; END IF;
            END IF;
        END IF;
    END IF;
    next := public.tsqlrt_skip_blanks(t, next);
    IF public.tsqlrt_is_letter(t, next) THEN
        ampm := public.tsqlrt_fold(substr(t, next, 2));
        IF ampm NOT IN ('am', 'pm') THEN RETURN; END IF;
        next := next + 2;
        IF h < 1 OR h > 12 THEN RETURN; END IF;
        IF ampm = 'am' AND h = 12 THEN h := 0; END IF;
        IF ampm = 'pm' AND h <> 12 THEN h := h + 12; END IF;
    ELSIF NOT saw_colon THEN
        RETURN;
    END IF;
    IF h > 23 OR mi > 59 OR s > 59 THEN RETURN; END IF;
    ok := true;
END $$;

-- The date forms the engine reads (see sqldb::parseDateTime); NULL for a text that is not a date.
CREATE OR REPLACE FUNCTION public.tsqlrt_parse_datetime(input text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    t text COLLATE "C" := btrim(input, E' \t\r\n') COLLATE "C";
    n integer := length(t);
    i integer := 1;
    y integer := 1900;
    m integer := 1;
    d integer := 1;
    r record;
    tm record;
    first integer;
    sep text COLLATE "C";
    w integer;
BEGIN
    IF t = '' THEN RETURN timestamp '1900-01-01'; END IF;
    IF ascii(t) BETWEEN 48 AND 57 THEN
        r := public.tsqlrt_read_digits(t, i, 8);
        first := r.value;
        i := r.next;
        IF r.count = 8 AND (i > n OR substr(t, i, 1) IN (' ', 'T')) THEN
            y := first / 10000;
            m := first / 100 % 100;
            d := first % 100;
        ELSIF r.count = 4 AND substr(t, i, 1) IN ('-', '/', '.') THEN
            sep := substr(t, i, 1);
            i := i + 1;
            y := first;
            r := public.tsqlrt_read_digits(t, i, 2);
            m := r.value;
            i := r.next;
            IF substr(t, i, 1) <> sep THEN RETURN NULL; END IF;
            i := i + 1;
            r := public.tsqlrt_read_digits(t, i, 2);
            d := r.value;
            i := r.next;
        ELSIF r.count <= 2 AND substr(t, i, 1) IN ('/', '-', '.') THEN
            sep := substr(t, i, 1);
            i := i + 1;
            IF public.tsqlrt_is_letter(t, i) THEN  -- 1-May-2024
                w := i;
                WHILE public.tsqlrt_is_letter(t, i) LOOP i := i + 1; END LOOP;
                m := public.tsqlrt_month_named(substr(t, w, i - w));
                d := first;
            ELSE  -- month/day/year
                m := first;
                r := public.tsqlrt_read_digits(t, i, 2);
                d := r.value;
                i := r.next;
            END IF;
            IF substr(t, i, 1) <> sep THEN RETURN NULL; END IF;
            i := i + 1;
            r := public.tsqlrt_read_digits(t, i, 4);
            y := r.value;
            i := r.next;
            IF r.count = 2 THEN
                y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END;
            ELSIF r.count <> 4 THEN
                RETURN NULL;
            END IF;
        ELSIF r.count <= 2 AND substr(t, i, 1) = ':' THEN  -- a time alone
            tm := public.tsqlrt_parse_time(t, 1);
            IF NOT tm.ok OR public.tsqlrt_skip_blanks(t, tm.next) <= n THEN RETURN NULL; END IF;
            RETURN public.tsqlrt_make(1900, 1, 1, tm.h, tm.mi, tm.s, tm.ms);
        ELSIF r.count <= 2 AND substr(t, i, 1) = ' ' THEN  -- 1 May 2024
            i := public.tsqlrt_skip_blanks(t, i);
            w := i;
            WHILE public.tsqlrt_is_letter(t, i) LOOP i := i + 1; END LOOP;
            m := public.tsqlrt_month_named(substr(t, w, i - w));
            d := first;
            i := public.tsqlrt_skip_blanks(t, i);
            r := public.tsqlrt_read_digits(t, i, 4);
            y := r.value;
            i := r.next;
            IF r.count <> 4 THEN RETURN NULL; END IF;
        ELSE
            RETURN NULL;
        END IF;
    ELSIF public.tsqlrt_is_letter(t, 1) THEN  -- May  1 2024 12:00AM
        WHILE public.tsqlrt_is_letter(t, i) LOOP i := i + 1; END LOOP;
        m := public.tsqlrt_month_named(substr(t, 1, i - 1));
        i := public.tsqlrt_skip_blanks(t, i);
        r := public.tsqlrt_read_digits(t, i, 2);
        d := r.value;
        i := r.next;
        IF substr(t, i, 1) = ',' THEN i := i + 1; END IF;
        i := public.tsqlrt_skip_blanks(t, i);
        r := public.tsqlrt_read_digits(t, i, 4);
        y := r.value;
        i := r.next;
        IF r.count <> 4 THEN RETURN NULL; END IF;
    ELSE
        RETURN NULL;
    END IF;
    IF NOT public.tsqlrt_valid_date(y, m, d) THEN RETURN NULL; END IF;
    -- What follows the date: nothing, or a time (after a T), then perhaps a Z.
    i := public.tsqlrt_skip_blanks(t, i);
    IF i > n THEN RETURN public.tsqlrt_make(y, m, d, 0, 0, 0, 0); END IF;
    IF substr(t, i, 1) IN ('T', 't') THEN i := i + 1; END IF;
    tm := public.tsqlrt_parse_time(t, i);
    IF NOT tm.ok THEN RETURN NULL; END IF;
    i := public.tsqlrt_skip_blanks(t, tm.next);
    IF substr(t, i, 1) IN ('Z', 'z') THEN i := i + 1; END IF;
    IF public.tsqlrt_skip_blanks(t, i) <= n THEN RETURN NULL; END IF;
    RETURN public.tsqlrt_make(y, m, d, tm.h, tm.mi, tm.s, tm.ms);
END $$;

-- The canonical text of a real date and time (a text of that shape that names no day or time is damaged).
CREATE OR REPLACE FUNCTION public.tsqlrt_is_canonical(input text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN input COLLATE "C" ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}$'
                THEN public.tsqlrt_valid_date(substr(input, 1, 4)::integer, substr(input, 6, 2)::integer,
                                              substr(input, 9, 2)::integer)
                     AND substr(input, 12, 2)::integer <= 23 AND substr(input, 15, 2)::integer <= 59
                     AND substr(input, 18, 2)::integer <= 59
                ELSE false END $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_date_error() RETURNS void
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$
    SELECT public.tsqlrt_fail('22007', 241, 'Conversion failed when converting date and/or time from character string.') $$;

-- A date written as text, as T-SQL reads it; a style of day-first order (3, 4, 5, 6, 13 and their
-- hundreds) reads 1/5/2024 as the 1st of May. Fails with error 241 when the text is not a date.
CREATE OR REPLACE FUNCTION public.tsqlrt_read_date(input text, style integer DEFAULT -1) RETURNS timestamp
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    t text COLLATE "C" := input COLLATE "C";
    parts text[];
    rest integer;
    swapped text;
    found timestamp;
BEGIN
    IF public.tsqlrt_is_canonical(t) THEN
        -- Every stored date has this shape (one that names no real day or time is damaged, not a date).
        RETURN public.tsqlrt_make(substr(t, 1, 4)::integer, substr(t, 6, 2)::integer, substr(t, 9, 2)::integer,
                                  substr(t, 12, 2)::integer, substr(t, 15, 2)::integer,
                                  substr(t, 18, 2)::integer, substr(t, 21, 3)::integer);
    ELSIF style % 100 IN (3, 4, 5, 6, 13) THEN
        -- dd/mm/yyyy: swapped into the month-first order the reader knows.
        parts := regexp_match(t, '^[ \t\n\r\f\v]*([+-]?[0-9]+)(.)[ \t\n\r\f\v]*([+-]?[0-9]+)(.)[ \t\n\r\f\v]*([+-]?[0-9]+)');
        IF parts IS NOT NULL AND parts[2] = parts[4] AND parts[1]::numeric <= 31
           AND length(ltrim(parts[1], '+-')) <= 9 AND length(ltrim(parts[3], '+-')) <= 9
           AND length(ltrim(parts[5], '+-')) <= 9 THEN
            swapped := parts[3]::integer::text || parts[2] || parts[1]::integer::text || parts[4] || parts[5]::integer::text;
            rest := strpos(t, ' ');
            IF rest > 0 THEN swapped := swapped || substr(t, rest); END IF;
            found := public.tsqlrt_parse_datetime(swapped);
            IF found IS NOT NULL THEN RETURN found; END IF;
        END IF;
    END IF;
    found := public.tsqlrt_parse_datetime(t);
    IF found IS NULL THEN PERFORM public.tsqlrt_date_error(); END IF;
    RETURN found;
END $$;

-- Milliseconds since 1900-01-01 and back.
CREATE OR REPLACE FUNCTION public.tsqlrt_ms(ts timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT (ts::date - date '1900-01-01')::bigint * 86400000 + floor(extract(epoch from ts::time) * 1000)::bigint $$;
CREATE OR REPLACE FUNCTION public.tsqlrt_from_ms(ms numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT (date '1900-01-01' + floor(ms / 86400000)::integer)::timestamp
           + ((ms - floor(ms / 86400000) * 86400000) * 1000)::bigint * interval '1 microsecond' $$;

-- A number of days since 1900-01-01 (a fraction is the time of day) as a date.
CREATE OR REPLACE FUNCTION public.tsqlrt_read_date(days bigint) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT public.tsqlrt_from_ms(days::numeric * 86400000) $$;
CREATE OR REPLACE FUNCTION public.tsqlrt_read_date(days double precision) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    -- Milliseconds rounded half away from zero.
    SELECT public.tsqlrt_from_ms(sign(x)::numeric * (floor(abs(x)) + CASE WHEN abs(x) - floor(abs(x)) >= 0.5 THEN 1 ELSE 0 END)::numeric)
    FROM (SELECT days * 86400000.0 AS x) AS scaled $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_millisecond(ts timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT (floor(extract(milliseconds from ts)) % 1000)::integer $$;

-- datetime keeps time in steps of 1/300 second: milliseconds round to .000, .003 or .007 of their ten.
CREATE OR REPLACE FUNCTION public.tsqlrt_round_datetime(ts timestamp) RETURNS timestamp
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    unit integer := public.tsqlrt_millisecond(ts) % 10;
    moved timestamp;
BEGIN
    moved := ts + ((ARRAY[0, 0, 3, 3, 3, 7, 7, 7, 7, 10])[unit + 1] - unit) * interval '1 millisecond';
    IF extract(year from moved) > 9999 THEN
        PERFORM public.tsqlrt_fail('22008', 242,
            'The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.');
    END IF;
    RETURN moved;
END $$;

-- smalldatetime keeps whole minutes: 29.998 seconds round down, 29.999 up.
CREATE OR REPLACE FUNCTION public.tsqlrt_round_smalldatetime(ts timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT public.tsqlrt_from_ms(floor((public.tsqlrt_ms(ts) + 30001)::numeric / 60000) * 60000) $$;

-- The canonical text the engine stores: yyyy-mm-dd hh:mm:ss.fff.
CREATE OR REPLACE FUNCTION public.tsqlrt_canonical(ts timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT to_char(ts, 'YYYY-MM-DD HH24:MI:SS.MS') $$;

-- A date's text in a CONVERT style (0 and 100: "May  1 2024 12:00AM"); error 281 for a style no date has.
CREATE OR REPLACE FUNCTION public.tsqlrt_date_text(ts timestamp, style integer) RETURNS text
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    y integer := extract(year from ts);
    y4 text := CASE WHEN y < 1000 THEN lpad(y::text, 4, '0') ELSE y::text END;
    y2 text := lpad((y % 100)::text, 2, '0');
    mm text := to_char(ts, 'MM');
    dd text := to_char(ts, 'DD');
    day_blank text := lpad(extract(day from ts)::integer::text, 2, ' ');
    time24 text := to_char(ts, 'HH24:MI:SS');
    millis text := lpad(public.tsqlrt_millisecond(ts)::text, 3, '0');
    mon text := (ARRAY['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'])
                [extract(month from ts)::integer];
    hour integer := extract(hour from ts);
    hour12 text := lpad(CASE WHEN hour % 12 = 0 THEN 12 ELSE hour % 12 END::text, 2, ' ') || ':' || to_char(ts, 'MI');
    noon text := CASE WHEN hour < 12 THEN 'AM' ELSE 'PM' END;
BEGIN
    IF style < 0 THEN style := 0; END IF;
    CASE style
        WHEN 0, 100 THEN RETURN mon || ' ' || day_blank || ' ' || y4 || ' ' || hour12 || noon;
        WHEN 1 THEN RETURN mm || '/' || dd || '/' || y2;
        WHEN 101 THEN RETURN mm || '/' || dd || '/' || y4;
        WHEN 2 THEN RETURN y2 || '.' || mm || '.' || dd;
        WHEN 102 THEN RETURN y4 || '.' || mm || '.' || dd;
        WHEN 3 THEN RETURN dd || '/' || mm || '/' || y2;
        WHEN 103 THEN RETURN dd || '/' || mm || '/' || y4;
        WHEN 4 THEN RETURN dd || '.' || mm || '.' || y2;
        WHEN 104 THEN RETURN dd || '.' || mm || '.' || y4;
        WHEN 5 THEN RETURN dd || '-' || mm || '-' || y2;
        WHEN 105 THEN RETURN dd || '-' || mm || '-' || y4;
        WHEN 6 THEN RETURN dd || ' ' || mon || ' ' || y2;
        WHEN 106 THEN RETURN dd || ' ' || mon || ' ' || y4;
        WHEN 7 THEN RETURN mon || ' ' || dd || ', ' || y2;
        WHEN 107 THEN RETURN mon || ' ' || dd || ', ' || y4;
        WHEN 8, 108 THEN RETURN time24;
        WHEN 9, 109 THEN
            RETURN mon || ' ' || day_blank || ' ' || y4 || ' ' || hour12 || ':' || to_char(ts, 'SS') || ':' || millis || noon;
        WHEN 10 THEN RETURN mm || '-' || dd || '-' || y2;
        WHEN 110 THEN RETURN mm || '-' || dd || '-' || y4;
        WHEN 11 THEN RETURN y2 || '/' || mm || '/' || dd;
        WHEN 111 THEN RETURN y4 || '/' || mm || '/' || dd;
        WHEN 12 THEN RETURN y2 || mm || dd;
        WHEN 112 THEN RETURN y4 || mm || dd;
        WHEN 13, 113 THEN RETURN dd || ' ' || mon || ' ' || y4 || ' ' || time24 || ':' || millis;
        WHEN 14, 114 THEN RETURN time24 || ':' || millis;
        WHEN 20, 120 THEN RETURN y4 || '-' || mm || '-' || dd || ' ' || time24;
        WHEN 21, 121, 25 THEN RETURN y4 || '-' || mm || '-' || dd || ' ' || time24 || '.' || millis;
        WHEN 23 THEN RETURN y4 || '-' || mm || '-' || dd;
        WHEN 126, 127 THEN
            RETURN y4 || '-' || mm || '-' || dd || 'T' || time24 || CASE WHEN millis <> '000' THEN '.' || millis ELSE '' END;
        ELSE
            PERFORM public.tsqlrt_fail('22018', 281, style ||
                ' is not a valid style number when converting from datetime to a character string.');
            RETURN NULL;
    END CASE;
END $$;

-- The date parts DATEADD, DATEDIFF, DATEPART and DATENAME take: 1 year, 2 quarter, 3 month, 4 day of
-- year, 5 day, 6 week, 7 weekday, 8 hour, 9 minute, 10 second, 11 millisecond; error 155 for another word.
CREATE OR REPLACE FUNCTION public.tsqlrt_date_part(name text) RETURNS integer
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    p text COLLATE "C" := public.tsqlrt_fold(coalesce(name, '')) COLLATE "C";
BEGIN
    CASE p
        WHEN 'year', 'yy', 'yyyy' THEN RETURN 1;
        WHEN 'quarter', 'qq', 'q' THEN RETURN 2;
        WHEN 'month', 'mm', 'm' THEN RETURN 3;
        WHEN 'dayofyear', 'dy', 'y' THEN RETURN 4;
        WHEN 'day', 'dd', 'd' THEN RETURN 5;
        WHEN 'week', 'wk', 'ww' THEN RETURN 6;
        WHEN 'weekday', 'dw' THEN RETURN 7;
        WHEN 'hour', 'hh' THEN RETURN 8;
        WHEN 'minute', 'mi', 'n' THEN RETURN 9;
        WHEN 'second', 'ss', 's' THEN RETURN 10;
        WHEN 'millisecond', 'ms' THEN RETURN 11;
        ELSE
            PERFORM public.tsqlrt_fail('42601', 155, '''' || p || ''' is not a recognized date part.');
            RETURN NULL;
    END CASE;
END $$;
)SQL";
}

// Returns the script for the date built-ins, to be run after the helpers above. Most built-ins
// come as a timestamp version holding the logic and a text version that reads its dates with
// tsqlrt_read_date and passes them on. A quoted literal without a type resolves to the text
// version, so it is read by these parsing rules and not by the server's own timestamp input. NULL
// dates are tested before the part name, so a NULL date gives NULL even with an unknown part.
const char* dateFunctionsSql() {
    // In the text overloads the test tsqlrt_date_part(part) > 0 holds for each known part; it is
    // there to make an unknown part fail with error 155 before a bad date can fail with 241.
    // Dropping it as redundant would change which error the caller sees. In tsqlrt_part_of, week 1
    // runs up to the first Saturday: 2024 began on a Monday (weekday 2), so 6 January gives (6 + 2
    // - 2) / 7 + 1 = 1 and Sunday 7 January gives 7 / 7 + 1 = 2. Seconds are floored because
    // extract includes their fraction.
    return R"SQL(
-- 1 = Sunday.
CREATE OR REPLACE FUNCTION public.tsqlrt_weekday(ts timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT extract(dow from ts)::integer + 1 $$;

CREATE OR REPLACE FUNCTION public.tsqlrt_part_of(part integer, ts timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE part
        WHEN 1 THEN extract(year from ts)
        WHEN 2 THEN extract(quarter from ts)
        WHEN 3 THEN extract(month from ts)
        WHEN 4 THEN extract(doy from ts)
        WHEN 5 THEN extract(day from ts)
        WHEN 6 THEN (extract(doy from ts) + public.tsqlrt_weekday(date_trunc('year', ts)) - 2)::integer / 7 + 1
        WHEN 7 THEN public.tsqlrt_weekday(ts)
        WHEN 8 THEN extract(hour from ts)
        WHEN 9 THEN extract(minute from ts)
        WHEN 10 THEN floor(extract(second from ts))
        ELSE public.tsqlrt_millisecond(ts) END::bigint $$;

CREATE OR REPLACE FUNCTION public.tsql_dateadd(part text, n double precision, d timestamp) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    p integer;
    count numeric;
    months numeric;
    y numeric;
    m integer;
    ms numeric;
BEGIN
    IF n IS NULL OR d IS NULL THEN RETURN NULL; END IF;
    p := public.tsqlrt_date_part(part);
    count := public.tsqlrt_int(n);
    IF p <= 3 THEN
        months := extract(year from d) * 12 + extract(month from d) - 1 +
                  count * CASE p WHEN 1 THEN 12 WHEN 2 THEN 3 ELSE 1 END;
        y := floor(months / 12);
        m := (months - y * 12)::integer + 1;
        IF y BETWEEN 1753 AND 9999 THEN
            ms := public.tsqlrt_ms(public.tsqlrt_make(y::integer, m,
                      least(extract(day from d)::integer,
                            extract(day from make_date(y::integer, m, 1) + interval '1 month' - interval '1 day')::integer),
                      0, 0, 0, 0)) + public.tsqlrt_ms(d) % 86400000;
        END IF;
    ELSE
        ms := public.tsqlrt_ms(d) + count * CASE p WHEN 6 THEN 604800000 WHEN 8 THEN 3600000 WHEN 9 THEN 60000
                                                WHEN 10 THEN 1000 WHEN 11 THEN 1 ELSE 86400000 END;
    END IF;
    -- From 1753-01-01 to 9999-12-31 23:59:59.997, the range of datetime.
    IF ms IS NULL OR ms < -4638816000000 OR ms > 255611289599997 THEN
        PERFORM public.tsqlrt_fail('22008', 517, 'Adding a value to a ''datetime'' column caused an overflow.');
    END IF;
    RETURN public.tsqlrt_canonical(public.tsqlrt_round_datetime(public.tsqlrt_from_ms(ms)));
END $$;
CREATE OR REPLACE FUNCTION public.tsql_dateadd(part text, n double precision, d text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT public.tsql_dateadd(part, n, CASE WHEN n IS NULL OR d IS NULL THEN NULL
                                             WHEN public.tsqlrt_date_part(part) > 0 THEN public.tsqlrt_read_date(d) END) $$;

CREATE OR REPLACE FUNCTION public.tsql_datediff(part text, x timestamp, y timestamp) RETURNS bigint
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    p integer;
    mx numeric;
    my numeric;
    dx numeric;
    dy numeric;
BEGIN
    IF x IS NULL OR y IS NULL THEN RETURN NULL; END IF;
    p := public.tsqlrt_date_part(part);
    mx := public.tsqlrt_ms(x);
    my := public.tsqlrt_ms(y);
    dx := x::date - date '1900-01-01';
    dy := y::date - date '1900-01-01';
    RETURN CASE p
        WHEN 1 THEN extract(year from y) - extract(year from x)
        WHEN 2 THEN (extract(year from y) * 4 + (extract(month from y)::integer - 1) / 3) -
                    (extract(year from x) * 4 + (extract(month from x)::integer - 1) / 3)
        WHEN 3 THEN (extract(year from y) * 12 + extract(month from y)) - (extract(year from x) * 12 + extract(month from x))
        WHEN 6 THEN floor((dy + 1) / 7) - floor((dx + 1) / 7)  -- weeks start on Sunday
        WHEN 8 THEN floor(my / 3600000) - floor(mx / 3600000)
        WHEN 9 THEN floor(my / 60000) - floor(mx / 60000)
        WHEN 10 THEN floor(my / 1000) - floor(mx / 1000)
        WHEN 11 THEN my - mx
        ELSE dy - dx END::bigint;
END $$;
CREATE OR REPLACE FUNCTION public.tsql_datediff(part text, x text, y text) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT public.tsql_datediff(part, CASE WHEN x IS NULL OR y IS NULL THEN NULL
                                           WHEN public.tsqlrt_date_part(part) > 0 THEN public.tsqlrt_read_date(x) END,
                                      CASE WHEN x IS NULL THEN NULL ELSE public.tsqlrt_read_date(y) END) $$;
CREATE OR REPLACE FUNCTION public.tsql_datediff(part text, x timestamp, y text) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT public.tsql_datediff(part, x, CASE WHEN x IS NULL OR y IS NULL THEN NULL
                                              WHEN public.tsqlrt_date_part(part) > 0 THEN public.tsqlrt_read_date(y) END) $$;
CREATE OR REPLACE FUNCTION public.tsql_datediff(part text, x text, y timestamp) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT public.tsql_datediff(part, CASE WHEN x IS NULL OR y IS NULL THEN NULL
                                           WHEN public.tsqlrt_date_part(part) > 0 THEN public.tsqlrt_read_date(x) END, y) $$;

CREATE OR REPLACE FUNCTION public.tsql_datepart(part text, d timestamp) RETURNS bigint
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF d IS NULL THEN RETURN NULL; END IF;
    RETURN public.tsqlrt_part_of(public.tsqlrt_date_part(part), d);
END $$;
CREATE OR REPLACE FUNCTION public.tsql_datepart(part text, d text) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN d IS NULL THEN NULL
                WHEN public.tsqlrt_date_part(part) > 0
                THEN public.tsqlrt_part_of(public.tsqlrt_date_part(part), public.tsqlrt_read_date(d)) END $$;

CREATE OR REPLACE FUNCTION public.tsql_datename(part text, d timestamp) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    p integer;
BEGIN
    IF d IS NULL THEN RETURN NULL; END IF;
    p := public.tsqlrt_date_part(part);
    IF p = 3 THEN
        RETURN (ARRAY['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
                      'October', 'November', 'December'])[extract(month from d)::integer];
    END IF;
    IF p = 7 THEN
        RETURN (ARRAY['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'])
               [public.tsqlrt_weekday(d)];
    END IF;
    RETURN public.tsqlrt_part_of(p, d)::text;
END $$;
CREATE OR REPLACE FUNCTION public.tsql_datename(part text, d text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    p integer;
BEGIN
    IF d IS NULL THEN RETURN NULL; END IF;
    p := public.tsqlrt_date_part(part);  -- an unknown part fails before the date is read
    RETURN public.tsql_datename(part, public.tsqlrt_read_date(d));
END $$;

-- GETDATE: the server's clock in its time zone, on a tick of datetime.
CREATE OR REPLACE FUNCTION public.tsql_getdate() RETURNS text
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$
    SELECT public.tsqlrt_canonical(public.tsqlrt_round_datetime(date_trunc('milliseconds', clock_timestamp()::timestamp))) $$;

-- ISDATE: 1 for a text the engine reads as a date (a date value is one), 0 otherwise.
CREATE OR REPLACE FUNCTION public.tsql_isdate(v text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL OR btrim(v, E' \t\r\n') = '' THEN 0
                WHEN public.tsqlrt_parse_datetime(v) IS NULL THEN 0 ELSE 1 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isdate(v timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN 0 ELSE 1 END::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isdate(v bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 0::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isdate(v integer) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 0::bigint $$;
CREATE OR REPLACE FUNCTION public.tsql_isdate(v double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 0::bigint $$;
)SQL";
}

}  // namespace tsql::pgruntime
