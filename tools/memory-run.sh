#!/bin/sh
# Resident memory of the desktop app (release build) on one screen with many saved
# programs: prepares a data folder whose saved-program table holds PROGRAMS programs of
# about 20 KB each, as a later launch finds it, opens screen state SCREEN (3 the block
# editor, 19 the saved-program list), runs FRAMES frames and prints VmRSS and VmHWM.
#
#   tools/memory-run.sh SCREEN [PROGRAMS] [FRAMES]
set -eu
screen=${1:?usage: tools/memory-run.sh SCREEN [PROGRAMS] [FRAMES]}
programs=${2:-1000}
frames=${3:-120}
here=$(cd "$(dirname "$0")/.." && pwd)
app="$here/build/release/desktop/kit_desktop"
[ -x "$app" ] || { echo "build it first: make build/release/build.ninja && cmake --build build/release --target kit_desktop" >&2; exit 2; }
data=$(mktemp -d /tmp/kit-memory-XXXXXX)
trap 'rm -rf "$data"' EXIT
python3 - "$data/PelfinLocalStorage.db" "$programs" <<'PY'
import sqlite3, sys
path, count = sys.argv[1], int(sys.argv[2])
db = sqlite3.connect(path)
db.executescript("PRAGMA page_size=16384; PRAGMA journal_mode=WAL;")
db.execute("CREATE TABLE IF NOT EXISTS ArchiveTable (ArchiveID integer PRIMARY KEY AUTOINCREMENT NOT NULL,"
           "ServiceArchiveID integer,ArchiveName text,ArchiveJSON text,CreateTime integer default(0),"
           "UniqueID text default(''))")
block = '{"type":"motor","speed":50,"say":"it\'s @&%"},'
for i in range(count):
    head = '{"ver":2,"name":"program %d","blocks":[' % i
    doc = head + block * ((20 * 1024 - 64 - len(head)) // len(block) + 1) + "{}]}"
    # Numbered newest first, every row dated: what a launch after an earlier one finds.
    db.execute("INSERT INTO ArchiveTable VALUES (?,0,?,?,?,?)",
               (i + 1, "program %d" % i, doc, 1700000000 - i, "id-%06d" % i))
db.commit()
db.close()
PY
"$app" --data "$data" --screen "$screen" --frames "$frames" --memory 2>/dev/null | grep "^== memory"
