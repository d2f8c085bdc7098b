#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: packages already present are skipped; apt-get update runs once, first.
set -euo pipefail

packages=(
  cmake g++ pkg-config make
  qtbase5-dev
  libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
  libboost-thread-dev libboost-date-time-dev libboost-dev
  libeigen3-dev
  libmecab-dev mecab-ipadic-utf8
  libstemmer-dev
  flex bison
  libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev
  gettext graphviz
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
