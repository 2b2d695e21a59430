/*
 * Builds one SQL script that creates the dbo schema and the balance functions on a PostgreSQL
 * server, filling the key constants into a template. In it f_decrypt shifts the characters back,
 * reverses them and checks the result against a number pattern before casting, while f_encrypt
 * rounds to cents, formats, reverses and shifts. A second f_encrypt takes text, checks it against
 * a similar pattern and hands the number to the first, so rounding and the size limit live in one
 * place. The functions are STRICT: a null argument gives null without running their bodies.
 */
#include "MemberCardCodec/PostgresFunctions.h"

#include "MemberCardCodec/ScramblerKey.h"

namespace MemberCardCodec {

namespace {

// The script with the key's constants in place of {SCALE}, {MULTIPLIER} and {OFFSET}.
constexpr const char* kScript = R"SQL(
CREATE SCHEMA IF NOT EXISTS dbo;

-- Stored balance text to amount: characters shifted back, reversed, read as
-- the scaled amount, divided by the scale through the same 15-digit text the
-- client side goes through (float8 to numeric keeps 15 digits).
CREATE OR REPLACE FUNCTION dbo.f_decrypt(stored text) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $fn$
DECLARE
    n integer := char_length(stored);
    plain text := '';
    ch text;
    code integer;
    scaled double precision;
BEGIN
    IF stored = '' OR stored = '0' THEN
        RETURN 0;
    END IF;
    FOR i IN 1 .. n LOOP
        -- A character counts by its code in the double-byte code page (the
        -- euro sign is its one single-byte character beyond ASCII); one the
        -- code page lacks counts as "?".
        ch := substr(stored, i, 1);
        IF ascii(ch) < 128 THEN
            code := ascii(ch);
        ELSIF ch = U&'\20AC' THEN
            code := 128;
        ELSE
            BEGIN
                PERFORM convert_to(ch, 'GBK');
                code := 65536;
            EXCEPTION WHEN untranslatable_character THEN
                code := 63;
            END;
        END IF;
        code := code - {MULTIPLIER} * (i + n - {OFFSET});
        -- Every character of an amount's text is a single-byte one.
        IF code <= 0 OR code >= 128 THEN
            RAISE EXCEPTION USING ERRCODE = '22018', MESSAGE = 'f_decrypt: the stored balance text is damaged';
        END IF;
        plain := plain || chr(code);
    END LOOP;
    plain := reverse(plain);
    IF plain COLLATE "C" !~ '^ *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)? *$' THEN
        RAISE EXCEPTION USING ERRCODE = '22018', MESSAGE = 'f_decrypt: the stored balance text is damaged';
    END IF;
    BEGIN
        scaled := btrim(plain, ' ')::double precision;
    EXCEPTION WHEN numeric_value_out_of_range THEN
        RAISE EXCEPTION USING ERRCODE = '22018', MESSAGE = 'f_decrypt: the stored balance text is damaged';
    END;
    RETURN ((scaled / {SCALE})::numeric)::double precision;
END
$fn$;

-- Amount to stored text: rounded to whole cents (halves away from zero), the
-- scaled amount's text reversed and shifted character by character.
CREATE OR REPLACE FUNCTION dbo.f_encrypt(amount double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $fn$
DECLARE
    product double precision;
    whole double precision;
    cents double precision;
    scaled text;
    reversed text;
    result text := '';
    n integer;
BEGIN
    IF amount = 'NaN'::double precision OR amount IN ('Infinity'::double precision, '-Infinity'::double precision) THEN
        RAISE EXCEPTION USING ERRCODE = '22018', MESSAGE = 'f_encrypt: the amount is no number';
    END IF;
    product := amount * {SCALE};
    whole := floor(abs(product));
    cents := CASE WHEN abs(product) - whole >= 0.5 THEN whole + 1 ELSE whole END * sign(product);
    IF cents = 0 THEN
        scaled := '0';
    ELSE
        IF abs(cents) >= 1e15 THEN
            RAISE EXCEPTION USING ERRCODE = '22003', MESSAGE = 'f_encrypt: the amount is too large for a balance';
        END IF;
        -- The client writes the rounded amount with 15 digits, reads it back
        -- and writes it scaled with 15 digits: float8 to numeric does the same.
        scaled := ((((cents / {SCALE})::numeric)::double precision * {SCALE})::numeric)::text;
    END IF;
    reversed := reverse(scaled);
    n := char_length(reversed);
    FOR i IN 1 .. n LOOP
        result := result || chr(ascii(substr(reversed, i, 1)) + {MULTIPLIER} * (i + n - {OFFSET}));
    END LOOP;
    RETURN result;
END
$fn$;

-- An amount given as text: blanks around and a leading "+" allowed, read as
-- a decimal number with an optional exponent.
CREATE OR REPLACE FUNCTION dbo.f_encrypt(amount text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $fn$
DECLARE
    trimmed text := btrim(amount, E' \t\r\n');
    number double precision;
BEGIN
    IF left(trimmed, 1) = '+' THEN
        trimmed := substr(trimmed, 2);
    END IF;
    IF trimmed COLLATE "C" !~ '^-?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
        RAISE EXCEPTION USING ERRCODE = '22018', MESSAGE = 'f_encrypt: the amount is no number';
    END IF;
    BEGIN
        number := trimmed::double precision;
    EXCEPTION WHEN numeric_value_out_of_range THEN
        RAISE EXCEPTION USING ERRCODE = '22018', MESSAGE = 'f_encrypt: the amount is no number';
    END;
    RETURN dbo.f_encrypt(number);
END
$fn$;
)SQL";

// Replaces every occurrence in place. The search resumes behind the inserted text, so a
// replacement that contained the placeholder would not be replaced again and the loop ends. The
// searched text must not be empty: an empty one is found at every position and the loop would not
// stop.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

// Works on a copy of the template, so each call gives the same text. The three placeholders are
// the only variable parts; a new one in the script needs its own replacement here, or it reaches
// the server still in its braces.
std::string postgresFunctionsSql() {
    std::string script = kScript;
    // The cast writes the scale as 100; to_string of the double itself would give 100.000000. It
    // also drops a fraction, so the scale has to stay a whole number for server and client to
    // agree.
    replaceAll(script, "{SCALE}", std::to_string(static_cast<long long>(ScramblerKey::Scale)));
    // The multiplier and the offset each stand in both f_decrypt and f_encrypt, so the two shift
    // by the same amounts: with 1 and 1, the five characters of 05051 move by 5 to 9.
    replaceAll(script, "{MULTIPLIER}", std::to_string(ScramblerKey::Multiplier));
    replaceAll(script, "{OFFSET}", std::to_string(ScramblerKey::Offset));
    return script;
}

}  // namespace MemberCardCodec
