#!/usr/bin/env bash
# Shows two people working on one set of quotes. Sets up the machine, builds
# the demo build as scripts/run.sh does, starts a PostgreSQL server of its own
# in a temporary folder, the demo price-list service, and two Pricora windows,
# Anna's and Ben's, each with a home of its own and both on that server. When
# both windows are closed (or at Ctrl+C) the server and the service stop and
# the temporary folders are removed.
#
#   scripts/team-demo.sh [--check]
#
# --check opens no window and needs no display: it starts the server, lists
# its quotes with pricora-cli (there are none yet), prints "team store ready"
# and cleans up.
# PRICORA_DEMO_PORT chooses the service's port (8443 when unset), as for
# scripts/run.sh; PRICORA_PG_BIN_DIR the PostgreSQL programs' folder.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/team-demo.sh [--check]" >&2; exit 2; }
CHECK=0
if [ $# -gt 1 ]; then usage; fi
case "${1-}" in
  "") ;;
  --check) CHECK=1 ;;
  -h | --help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) usage ;;
esac

# libpq and PostgreSQL's programs heed PG* variables (PGHOST, PGOPTIONS, …),
# and the windows heed PRICORA_QUOTE_STORE over their settings: everything
# here names its server in full, so none of those may steer it elsewhere.
for name in $(compgen -e); do
  case "$name" in PG* | PRICORA_QUOTE_STORE) unset "$name" ;; esac
done

scripts/setup.sh

PORT="${PRICORA_DEMO_PORT:-8443}"
TLS_DIR="$PWD/tools/demo-service/tls"
DATA_DIR="$PWD/tools/demo-service/data"
PG_BIN="${PRICORA_PG_BIN_DIR:-/usr/lib/postgresql/15/bin}"

# The demo build of scripts/run.sh, the same folder and settings, with
# pricora-cli as well.
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRICORA_BUILD_TESTS=OFF \
  -DPRICORA_PRICE_SERVICE_HOST="127.0.0.1:$PORT" \
  -DPRICORA_REACHABILITY_HOST=127.0.0.1 \
  -DPRICORA_CA_BUNDLE="$TLS_DIR/cert.pem" \
  -DPRICORA_TLS_ARCHIVE_BASE_URL="https://127.0.0.1:$PORT/data/ssl/" >/dev/null
cmake --build build-demo --target pricora pricora-cli pricora-demo-service

for program in initdb pg_ctl createdb; do
  if [ ! -x "$PG_BIN/$program" ]; then
    echo "$PG_BIN/$program is missing: install postgresql-15 (scripts/setup.sh) or set PRICORA_PG_BIN_DIR." >&2
    exit 1
  fi
done

# PostgreSQL refuses to run as root: a root run starts the server as
# pricora-pg (scripts/setup.sh makes it), or as nobody without it.
AS=()
PG_OWNER=
if [ "$(id -u)" -eq 0 ]; then
  for candidate in pricora-pg nobody; do
    if getent passwd "$candidate" >/dev/null; then PG_OWNER=$candidate; break; fi
  done
  if [ -z "$PG_OWNER" ]; then
    echo "Running as root, and PostgreSQL refuses root: there is neither a user pricora-pg (scripts/setup.sh makes it) nor nobody to run it as." >&2
    exit 1
  fi
  AS=(runuser -u "$PG_OWNER" --)
fi

# The socket's path must fit in 107 bytes, and the server's user must reach
# it: a long TMPDIR, or another user, gets /tmp.
TMP_BASE="${TMPDIR:-/tmp}"
if [ -n "$PG_OWNER" ] || [ "${#TMP_BASE}" -gt 60 ]; then TMP_BASE=/tmp; fi

PG_DIR=
TEAM_DIR=
SERVICE=
ANNA=
BEN=

# A PostgreSQL program, run as the server's user from inside its folder (it
# may not enter the current one) and with its messages in English.
pg() { (cd "$PG_DIR" && "${AS[@]}" env LC_ALL=C "$PG_BIN/$1" "${@:2}"); }

cleanup() {
  local pid
  for pid in $ANNA $BEN $SERVICE; do kill "$pid" 2>/dev/null || true; done
  for pid in $ANNA $BEN $SERVICE; do wait "$pid" 2>/dev/null || true; done
  if [ -n "$PG_DIR" ] && [ -f "$PG_DIR/data/postmaster.pid" ]; then
    if ! pg pg_ctl -D "$PG_DIR/data" -m fast -w -t 30 -s stop >/dev/null 2>&1; then
      pid=$(head -n 1 "$PG_DIR/data/postmaster.pid" 2>/dev/null || true)
      if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    fi
  fi
  if [ -n "$PG_DIR" ]; then rm -rf -- "$PG_DIR"; fi
  if [ -n "$TEAM_DIR" ]; then rm -rf -- "$TEAM_DIR"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server: a cluster of its own in its own folder, listening on a socket
# there alone (no TCP), its port only naming that socket. Local connections
# are trusted, which only the folder's owner (and root) can make; any TCP
# login would be refused. The role and the database are both "pricora".
PG_DIR=$(mktemp -d "$TMP_BASE/pricora-team-pg-XXXXXX")
if [ -n "$PG_OWNER" ]; then chown "$PG_OWNER:" "$PG_DIR"; fi
PG_PORT=$((40000 + RANDOM % 20000))
echo "Starting the team's PostgreSQL server in $PG_DIR."
if ! pg initdb -D "$PG_DIR/data" --username=pricora --auth-local=trust --auth-host=reject \
  --encoding=UTF8 --locale=C --no-instructions >"$PG_DIR/initdb.log" 2>&1; then
  echo "initdb failed:" >&2
  cat "$PG_DIR/initdb.log" >&2
  exit 1
fi
printf "\n# Pricora team demo\nlisten_addresses = ''\nport = %d\nunix_socket_directories = '%s'\n" \
  "$PG_PORT" "$PG_DIR" >>"$PG_DIR/data/postgresql.conf"
if ! pg pg_ctl -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 -s start >/dev/null 2>&1; then
  echo "The team's PostgreSQL server did not start:" >&2
  tail -n 20 "$PG_DIR/server.log" >&2 2>/dev/null || true
  exit 1
fi
pg createdb -h "$PG_DIR" -p "$PG_PORT" -U pricora pricora
STORE="postgresql:///pricora?host=$PG_DIR&port=$PG_PORT&user=pricora"
echo "Team store: $STORE"

if [ "$CHECK" -eq 1 ]; then
  build-demo/pricora-cli quotes list --store "$STORE"
  echo "team store ready"
  exit 0
fi

# Two homes, each with Documents (Pricora makes its folders under it, never
# Documents itself) and a settings file naming the person and the team's
# store. Qt reads a value holding "=" or ";" only when quoted, and undoes
# backslash escapes inside the quotes.
TEAM_DIR=$(mktemp -d "$TMP_BASE/pricora-team-XXXXXX")
quoted_store=${STORE//\\/\\\\}
quoted_store=${quoted_store//\"/\\\"}
for person in Anna Ben; do
  home="$TEAM_DIR/${person,,}"
  mkdir -p "$home/Documents" "$home/.config/Zorvane"
  printf '[quotes]\nuser_name=%s\nstore="%s"\n' "$person" "$quoted_store" \
    >"$home/.config/Zorvane/pricora.conf"
done

# The service as scripts/run.sh starts it: it prints the address it serves
# on and logs its requests in the build folder.
build-demo/tools/demo-service/pricora-demo-service --cert "$TLS_DIR/cert.pem" \
  --key "$TLS_DIR/key.pem" --data "$DATA_DIR" --port "$PORT" \
  --log "$PWD/build-demo/demo-service.log" &
SERVICE=$!

# Wait until the service listens; it ends at once when the port is taken.
for _ in $(seq 50); do
  if ! kill -0 "$SERVICE" 2>/dev/null; then
    echo "The demo price-list service did not start; is port $PORT in use? Set PRICORA_DEMO_PORT." >&2
    exit 1
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then break; fi
  sleep 0.1
done

# A window in a person's home: the settings, data and the one-window-per-home
# socket all follow HOME and the XDG folders, so the two stay apart.
window() {
  local home="$TEAM_DIR/$1"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" build-demo/pricora &
}
window anna
ANNA=$!
window ben
BEN=$!
echo "Anna's and Ben's windows share the quotes on that server; each offers to fetch the price lists at its first start."
echo "Close both windows (or press Ctrl+C) to stop the server and the service."

wait "$ANNA" || true
wait "$BEN" || true
