#!/usr/bin/env bash
# Builds the Debian package and shows everything lintian and appstreamcli have to say about
# it (info and pedantic tags too), with the package's size and the time CPack took.
# Usage: bench/packaging/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh > /dev/null
start=$(date +%s%N)
cmake --build build --target package > /dev/null
end=$(date +%s%N)
deb=$(ls build/orvelle_*.deb)
printf '%s: %s bytes, installed size %s KiB, made in %d ms\n' "$deb" "$(stat -c %s "$deb")" \
  "$(dpkg-deb -f "$deb" Installed-Size)" $(((end - start) / 1000000))
echo "== dpkg-deb -f"
dpkg-deb -f "$deb"
echo "== lintian (every tag)"
lintian --info --display-level '>=pedantic' --display-experimental "$deb" || true
echo "== appstreamcli validate --no-net --pedantic"
appstreamcli validate --no-net --pedantic build/packaging/*.metainfo.xml || true
