#!/usr/bin/env bash
# Sets up the machine, builds Pricora and the demo price-list service, starts
# the service on this machine and then the program, whose deployment settings
# point at it. The service stops when the program ends.
# PRICORA_DEMO_PORT chooses the service's port (8443 when unset).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

PORT="${PRICORA_DEMO_PORT:-8443}"
TLS_DIR="$PWD/tools/demo-service/tls"
DATA_DIR="$PWD/tools/demo-service/data"

# Only the program and the service: no test targets, in a build folder of its own.
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRICORA_BUILD_TESTS=OFF \
  -DPRICORA_PRICE_SERVICE_HOST="127.0.0.1:$PORT" \
  -DPRICORA_REACHABILITY_HOST=127.0.0.1 \
  -DPRICORA_CA_BUNDLE="$TLS_DIR/cert.pem" \
  -DPRICORA_TLS_ARCHIVE_BASE_URL="https://127.0.0.1:$PORT/data/ssl/" >/dev/null
cmake --build build-demo --target pricora pricora-demo-service

# Pricora keeps its price lists under ~/Documents and never makes that folder
# itself; without it the demo would have nowhere to put the lists it fetches.
if [ ! -d "$HOME/Documents" ]; then
  echo "Creating $HOME/Documents, where Pricora keeps its folders."
  mkdir -p "$HOME/Documents"
fi

# The service prints the address it serves on; its requests go to a log file
# in the build folder rather than into this terminal.
build-demo/tools/demo-service/pricora-demo-service --cert "$TLS_DIR/cert.pem" \
  --key "$TLS_DIR/key.pem" --data "$DATA_DIR" --port "$PORT" \
  --log "$PWD/build-demo/demo-service.log" &
SERVICE=$!
trap 'kill "$SERVICE" 2>/dev/null || true; wait "$SERVICE" 2>/dev/null || true' EXIT

# Wait until the service listens; it ends at once when the port is taken.
for _ in $(seq 50); do
  if ! kill -0 "$SERVICE" 2>/dev/null; then
    echo "The demo price-list service did not start; is port $PORT in use? Set PRICORA_DEMO_PORT." >&2
    exit 1
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then break; fi
  sleep 0.1
done

build-demo/pricora
