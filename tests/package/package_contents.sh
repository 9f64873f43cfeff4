#!/usr/bin/env bash
# Makes the Debian package from a built tree and inspects it as a reviewer would.
# Usage: package_contents.sh BUILD-DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$work/out/orvelle_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no $(basename "$deb")"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orvelle ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = video ] || fail "Section is $(field Section)"
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
for package in ffmpeg fonts-dejavu-core libc6 libqt6core6 libqt6gui6 libqt6widgets6 \
               libfontconfig1; do
  [[ ", $depends," =~ ,\ $package[\ ,] ]] || fail "Depends lacks $package: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#' > "$work/files"
for file in /usr/bin/orvelle /usr/bin/orvelle-cli \
            /usr/share/applications/orvelle.desktop \
            /usr/share/man/man1/orvelle.1.gz /usr/share/man/man1/orvelle-cli.1.gz \
            /usr/share/icons/hicolor/48x48/apps/orvelle.png \
            /usr/share/icons/hicolor/64x64/apps/orvelle.png \
            /usr/share/icons/hicolor/128x128/apps/orvelle.png \
            /usr/share/icons/hicolor/256x256/apps/orvelle.png \
            /usr/share/doc/orvelle/copyright /usr/share/doc/orvelle/changelog.gz; do
  grep -qxF "$file" "$work/files" || fail "missing $file"
done
grep -qx '/usr/share/metainfo/[a-z.]*\.metainfo\.xml' "$work/files" || fail "no metainfo"
bin_entries=$(grep '^/usr/bin/.' "$work/files" | sort | tr '\n' ' ')
[ "$bin_entries" = "/usr/bin/orvelle /usr/bin/orvelle-cli " ] ||
  fail "usr/bin holds more than the programs: $bin_entries"
grep -v '^/usr/' "$work/files" | grep -vx '/' && fail "files outside /usr"
samples=$(sed -n 's#^/usr/share/orvelle/Samples/\(.\+\)#\1#p' "$work/files" | sort | tr '\n' ' ')
built=$(ls "$build/src/Samples" | sort | tr '\n' ' ')
[ -n "$built" ] && [ "$samples" = "$built" ] || fail "samples '$samples', built '$built'"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
for program in orvelle orvelle-cli; do
  readelf -S "$root/usr/bin/$program" | grep -q '\.debug_info' && fail "$program not stripped"
done
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/orvelle-cli" --version)" = \
  "orvelle-cli $version" ] || fail "orvelle-cli --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/orvelle" --version)" = \
  "Orvelle $version" ] || fail "orvelle --version"
for page in orvelle orvelle-cli; do
  gzip -t "$root/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is no gzip file"
  zcat "$root/usr/share/man/man1/$page.1.gz" | head -1 | grep -q "^\.TH .* \"Orvelle $version\"" ||
    fail "$page.1 does not name version $version"
done
zcat "$root/usr/share/doc/orvelle/changelog.gz" > "$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's latest entry is not $version"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
grep -q '<launchable type="desktop-id">orvelle.desktop</launchable>' "$metainfo" ||
  fail "metainfo does not launch orvelle.desktop"

if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
else
  echo "appstreamcli not installed: metainfo not validated"
fi
if command -v lintian > /dev/null; then
  lintian --fail-on error "$deb" || fail "lintian reports errors"
else
  echo "lintian not installed: package not linted"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "$(basename "$deb"): every check passed"
