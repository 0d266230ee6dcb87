# Sourced by the bench scripts: the program's store as a long-time user has it.
#
#   make_large_store PROGRAM DOCK_TIME STOP_FUNCTION
#
# Starts PROGRAM once through DOCK_TIME (bench/tray_dock_time) so that it makes its store and
# settings under XDG_DATA_HOME and XDG_CONFIG_HOME, stops it with STOP_FUNCTION (given the pid),
# marks the first run done (no onboarding window at start) and fills the store with 100,000 items in
# 1,000 contexts, 10,000 of them in the project context project:bench-project.
make_large_store() {
  local program="$1" dock_time="$2" stop_function="$3" out pid
  out="$(mktemp)"
  "$dock_time" "$program" >"$out" 2>&1 || { echo "make_large_store: $program did not dock; see $out" >&2; return 1; }
  pid="$(sed -n 's/^docked_ms=[0-9.]* pid=\([0-9]*\)$/\1/p' "$out")"
  rm -f "$out"
  "$stop_function" "$pid"
  python3 - "$XDG_CONFIG_HOME/com.tallowmark.app/defaults.json" <<'PY'
import json, sys
path = sys.argv[1]
with open(path) as file:
    defaults = json.load(file)
defaults.update({"tallowmark.onboarding.completed": True,
                 "tallowmark.onboarding.completedScope": "com.tallowmark.app.development",
                 "tallowmark.onboarding.completedVersion": "0.1.0"})
with open(path, "w") as file:
    json.dump(defaults, file)
PY
  sqlite3 "$XDG_DATA_HOME/TallowMark/tallowmark.sqlite" <<'SQL'
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999)
INSERT INTO contexts (id, type, key, title, subtitle, source_app_bundle_id, source_app_name, created_at, updated_at, last_seen_at)
SELECT printf('C0000000-0000-4000-8000-%012d', i), 'app', 'app:com.example.app' || i, 'Application ' || i, 'App notes',
       'com.example.app' || i, 'Application ' || i, '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000'
FROM n;
-- The first context is the project that bench/shortcut_card_time's editor window shows.
UPDATE contexts SET type = 'project', key = 'project:bench-project', title = 'bench-project', subtitle = 'Project notes',
       source_app_bundle_id = 'code', source_app_name = 'Visual Studio Code'
WHERE id = 'C0000000-0000-4000-8000-000000000000';
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO notes (id, context_id, type, content, url, domain, pinned, completed, archived_at, created_at, updated_at)
SELECT printf('N0000000-0000-4000-8000-%012d', i),
       printf('C0000000-0000-4000-8000-%012d', CASE WHEN i < 10000 THEN 0 ELSE 1 + i % 999 END),
       CASE i % 3 WHEN 0 THEN 'note' WHEN 1 THEN 'task' ELSE 'link' END,
       'Item ' || i || ' about topic-' || (i % 97) || ', with a few more words to read',
       CASE i % 3 WHEN 2 THEN 'https://site' || (i % 50) || '.example.com/page/' || i END,
       CASE i % 3 WHEN 2 THEN 'site' || (i % 50) || '.example.com' END,
       i % 53 = 0, i % 3 = 1 AND i % 2 = 0, CASE WHEN i % 10 = 0 THEN '2024-02-01 00:00:00.000' END,
       strftime('%Y-%m-%d %H:%M:%f', '2024-01-01', '+' || i || ' seconds'),
       strftime('%Y-%m-%d %H:%M:%f', '2024-01-01', '+' || i || ' seconds')
FROM n;
COMMIT;
SQL
}
