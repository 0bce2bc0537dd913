#!/usr/bin/env bash
# Builds the Debian package and checks it: its files and the shared folder, the maintainer
# scripts' ownership and modes (the helper set-group-id, the game itself not), lintian without
# errors, and the desktop entry and AppStream data valid. The package stays in BUILD_FOLDER for
# the test that installs it (tests/list_helper/hostile_players.sh).
# Usage: check_package.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
build=$1
source=$2
for tool in dpkg-deb lintian desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is missing (tools/install-deps test)"; exit 77; }
done
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

desktop-file-validate "$source/packaging/trombix.desktop" || fail "desktop entry"

rm -f "$build"/trombix_*.deb
cmake --build "$build" --target package >/dev/null || fail "the package does not build"
appstreamcli validate --no-net "$build/packaging/"*.metainfo.xml || fail "metainfo"
# The manual page and the metainfo name the version the program prints.
version=$("$build/trombix" --version | awk '{print $2}')
grep -q "\"trombix $version\"" "$build/packaging/trombix.6" || fail "the manual page is not of version $version"
grep -q "<release version=\"$version\"" "$build/packaging/"*.metainfo.xml || fail "the metainfo is not of version $version"
# Every release of the changelog, with the date of its entry, and no other.
releases=$(awk '/^trombix \(/ {v = substr($2, 2, length($2) - 2)} /^ -- / {sub(/.*>  /, ""); print v, $0}' \
  "$source/packaging/changelog" | while read -r v when; do
  echo "<release version=\"$v\" date=\"$(date -u -d "$when" +%F)\"/>"
done)
[ "$(grep -o '<release [^>]*>' "$build/packaging/"*.metainfo.xml)" = "$releases" ] ||
  fail "the metainfo's releases are not the changelog's: $(grep -o '<release [^>]*>' "$build/packaging/"*.metainfo.xml)"
grep -q '^StartupNotify=true$' "$source/packaging/trombix.desktop" || fail "the desktop entry does not announce startup notification"
debs=("$build"/trombix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package: ${debs[*]}"
deb=${debs[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-deb -c "$deb" >"$work/contents"
has() { grep -qE " \./$1\$" "$work/contents" || fail "the package lacks $1"; }
for f in usr/games/trombix usr/lib/trombix/trombix-sound.so usr/libexec/trombix/trombix-list \
  usr/share/applications/trombix.desktop \
  usr/share/metainfo/de.zem_software.trombix.metainfo.xml usr/share/man/man6/trombix.6.gz \
  usr/share/doc/trombix/copyright usr/share/doc/trombix/changelog.gz var/games/trombix/; do
  has "$f"
done
for size in 16 22 24 32 48 64 128 256 512; do has "usr/share/icons/hicolor/${size}x${size}/apps/trombix.png"; done
has usr/share/icons/hicolor/scalable/apps/trombix.svg
# The folder is empty: the list is the players' data, made by the helper, never a packaged file.
grep -q ' \./var/games/trombix/.' "$work/contents" && fail "the package holds files in the shared folder"
# Nothing is packed set-id; only the maintainer scripts give the helper its mode.
awk '{print $1}' "$work/contents" | grep -q '[sS]' && fail "a packaged file is set-id"

dpkg-deb -e "$deb" "$work/control"
[ ! -e "$work/control/conffiles" ] || fail "the package has conffiles: $(cat "$work/control/conffiles")"
grep -q 'own "$helper" "root games 2755" "games games 4755"' "$work/control/postinst" ||
  fail "postinst does not make the helper set-group-id games"
grep -q 'helper=/usr/libexec/trombix/trombix-list' "$work/control/postinst" || fail "postinst names another helper"
grep -q 'own "$folder" "root games 2770" "games games 2755"' "$work/control/postinst" ||
  fail "postinst does not give the folder to the games group alone"
# What installing it does to owners and modes, an upgrade from the set-user-id helper included,
# is tried by tests/list_helper/hostile_players.sh on the installed package.
grep -q 'folder=/var/games/trombix' "$work/control/postinst" || fail "postinst names another folder"
grep -q 'usr/games' <<<"$(grep -h statoverride "$work/control/postinst")" && fail "postinst overrides the game itself"
grep -q 'usr/games' "$work/control/postinst" && fail "postinst touches the game itself"
grep -q 'dpkg-statoverride --remove "$helper"' "$work/control/prerm" || fail "prerm keeps the helper's override"
# purge takes the list, remove keeps it.
awk '/^  purge\)/,/;;/' "$work/control/postrm" | grep -q 'rm -f "$folder/trombix.ini" "$folder"/.trombix.ini.\*' ||
  fail "purge keeps the list"
awk '/^  remove\)/,/;;/' "$work/control/postrm" | grep -q 'trombix.ini' && fail "remove takes the list"
for script in postinst prerm postrm; do sh -n "$work/control/$script" || fail "$script is no shell script"; done

# Built again, a second later: the same bytes, every file and archive member of the last
# commit's time (SOURCE_DATE_EPOCH), not the build's. (tools/compare-package-builds builds it
# from two clones at different places.)
if epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null); then
  cp "$deb" "$work/first.deb"
  sleep 1
  rm -f "$deb"
  cmake --build "$build" --target package >/dev/null || fail "the package does not build again"
  cmp -s "$deb" "$work/first.deb" || fail "built again, the package differs"
  stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
  TZ=UTC dpkg-deb -c "$deb" | awk '{print $4, $5}' | grep -v -x -F "$stamp" >"$work/stamps" &&
    fail "files not of the last commit's time ($stamp): $(sort -u "$work/stamps" | head -n 3)"
  [ "$(TZ=UTC ar tv "$deb" | awk '{print $7}' | sort -u)" = "$(date -u -d "@$epoch" +%Y)" ] ||
    fail "archive members not of the last commit's year: $(ar tv "$deb")"
fi

dpkg-deb -f "$deb" Depends >"$work/depends"
for dep in fonts-liberation2 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libfluidsynth3 libc6; do
  grep -q "$dep" "$work/depends" || fail "Depends lacks $dep: $(cat "$work/depends")"
done
# Any General MIDI soundfont serves.
grep -q 'timgm6mb-soundfont | sf2-soundfont-gm' "$work/depends" || fail "Depends takes no other soundfont: $(cat "$work/depends")"

# The binaries are hardened: bound at start, read-only relocations, position independent.
dpkg-deb -x "$deb" "$work/root"
for bin in usr/games/trombix usr/libexec/trombix/trombix-list usr/lib/trombix/trombix-sound.so; do
  readelf -d "$work/root/$bin" | grep -q 'BIND_NOW\|FLAGS.*NOW' || fail "$bin is not bound now"
  readelf -l "$work/root/$bin" | grep -q GNU_RELRO || fail "$bin has no RELRO"
  readelf -h "$work/root/$bin" | grep -q 'DYN' || fail "$bin is not position independent"
done
# The program loads the audio libraries with its sound module, not before its first line; the
# module exports its entry alone.
readelf -d "$work/root/usr/games/trombix" | grep -iE 'NEEDED.*(mixer|fluidsynth)' &&
  fail "the program links the audio libraries itself"
# Its name carries the build's mark.
exports=$(nm -D --defined-only "$work/root/usr/lib/trombix/trombix-sound.so" | awk '$2 == "T"' | awk '{print $3}')
grep -qxE 'trombix_open_sound_[0-9a-f]{16}' <<<"$exports" && [ "$(wc -l <<<"$exports")" = 1 ] ||
  fail "the sound module exports functions besides its entry"
# The helper links no SDL and no X.
readelf -d "$work/root/usr/libexec/trombix/trombix-list" | grep -iE 'NEEDED.*(SDL|X11|fontconfig|fluidsynth)' &&
  fail "the helper links a library that reads the environment"

lintian --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"
echo PASS
