// Counting changes of definitions on the server, so that a connection sees
// another's change by reading one number instead of the whole catalogue.

#include "PostgresRuntimeParts.h"

namespace tsql::pgruntime {

// The script can be run again on the same database: the table and its single row are made only if
// absent, the function is replaced, and the triggers are looked up by name, since CREATE EVENT
// TRIGGER has no IF NOT EXISTS. With the version at 7, a transaction that creates a table and then
// an index on it leaves 8, not 9: the first command sets the transaction-local mark and the second
// returns at once.
const char* catalogueChangesSql() {
    // Two triggers are needed because pg_event_trigger_ddl_commands() does not list dropped
    // objects. SECURITY DEFINER lets a role without rights on the counter raise it, and the fixed
    // search_path is why the table is named with its schema. The UPDATE holds the row until
    // commit, so concurrent transactions that change definitions wait for each other here.
    return R"SQL(
-- Every committed transaction that changes a definition outside the
-- temporary schemas (a table, view, column, index, schema, made by the
-- engine or not) adds one: a reader asks only whether it moved. Once in a
-- transaction, since each rise of the one row leaves a version of it that
-- the next must step over: making an account set changes some thousand
-- definitions in one transaction. The mark that the transaction was counted
-- goes with it, and with a savepoint rolled back that held the count.
CREATE TABLE IF NOT EXISTS public.tsqlrt_schema_version (version bigint NOT NULL);
INSERT INTO public.tsqlrt_schema_version SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM public.tsqlrt_schema_version);

CREATE OR REPLACE FUNCTION public.tsqlrt_count_schema_change() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    IF pg_catalog.current_setting('tsqlrt.schema_counted', true) = 'on' THEN
        RETURN;
    END IF;
    IF TG_EVENT = 'sql_drop' THEN
        IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_event_trigger_dropped_objects() WHERE NOT is_temporary) THEN
            RETURN;
        END IF;
    ELSIF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_event_trigger_ddl_commands()
                      WHERE schema_name IS NULL
                         OR (schema_name NOT LIKE 'pg\_temp\_%' AND schema_name NOT LIKE 'pg\_toast\_temp\_%')) THEN
        -- Temporary tables belong to their connection, which knows its own changes.
        RETURN;
    END IF;
    UPDATE public.tsqlrt_schema_version SET version = version + 1;
    PERFORM pg_catalog.set_config('tsqlrt.schema_counted', 'on', true);
EXCEPTION WHEN undefined_table THEN
    -- Without its counter a definition still changes.
    NULL;
END $$;

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_event_trigger WHERE evtname = 'tsqlrt_schema_changed') THEN
        CREATE EVENT TRIGGER tsqlrt_schema_changed ON ddl_command_end
            EXECUTE FUNCTION public.tsqlrt_count_schema_change();
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_event_trigger WHERE evtname = 'tsqlrt_schema_dropped') THEN
        CREATE EVENT TRIGGER tsqlrt_schema_dropped ON sql_drop EXECUTE FUNCTION public.tsqlrt_count_schema_change();
    END IF;
EXCEPTION WHEN insufficient_privilege THEN
    -- Only a superuser makes event triggers; without them the engine reads
    -- the catalogue itself (see PgCatalogSource).
    NULL;
END $$;
)SQL";
}

}  // namespace tsql::pgruntime
