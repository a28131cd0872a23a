#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Pricora
# needs, and makes the demo price-list service's certificate. Quiet and quick
# when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libcurl4-openssl-dev libzip-dev libssl-dev nlohmann-json3-dev libsqlite3-dev
  postgresql-15 libpq-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev libcli11-dev
  locales fonts-dejavu-core openssl
  poppler-utils
  desktop-file-utils appstream dpkg-dev file binutils
  libbenchmark-dev time curl
  libtsan2 xvfb
)

SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The number-format tests run under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${SUDO[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
fi

# The tests start PostgreSQL servers of their own, which refuse to run as root:
# a root run (CI) starts them as this system user.
if [ "$(id -u)" -eq 0 ] && ! getent passwd pricora-pg >/dev/null; then
  useradd --system --no-create-home --shell /usr/sbin/nologin pricora-pg
fi

# The demo price-list service's certificate: self-signed for 127.0.0.1 (an IP
# subject alternative name, which the HTTPS client checks), made once and
# remade only when it is about to expire. The demo build trusts this file alone.
TLS_DIR=tools/demo-service/tls
if [ ! -s "$TLS_DIR/key.pem" ] || ! openssl x509 -checkend 86400 -noout -in "$TLS_DIR/cert.pem" >/dev/null 2>&1; then
  mkdir -p "$TLS_DIR"
  (umask 077 && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 825 \
    -subj "/CN=Pricora demo price-list service" \
    -addext "subjectAltName=IP:127.0.0.1" -addext "basicConstraints=critical,CA:TRUE" \
    -keyout "$TLS_DIR/key.pem" -out "$TLS_DIR/cert.pem" >/dev/null 2>&1)
  chmod 644 "$TLS_DIR/cert.pem"
fi
