#!/usr/bin/env bash
# Installs the Debian packages that building and testing ferrule needs, when
# they are missing. As root it runs apt-get itself; otherwise it stops with
# the exact command to run.
set -eu

packages="cmake ninja-build g++ make libgtest-dev libgmock-dev git patch groff-base man-db"
if [ "${1:-}" = "--with-extras" ]; then
  packages="$packages clang libclang-rt-14-dev libbenchmark-dev clang-tidy cppcheck"
fi

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "ferrule needs these Debian packages:$missing" >&2
  echo "install them with:  sudo apt-get update && sudo apt-get install -y$missing" >&2
  exit 1
fi
echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends $missing
