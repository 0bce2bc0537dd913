#!/usr/bin/env bash
# The list helper set-id as installed, with a games account and a player this test makes:
# called as the player it reads and writes the list, follows no link nor hard link planted in
# the folder, is not swayed by the caller's environment, and leaves every file the games
# account's own. Needs root (as CI has) to make the accounts; skips otherwise.
# Usage: as_other_user.sh HELPER FOLDER   (FOLDER: the one the helper was built for)
set -euo pipefail
helper=$1
folder=$2
if [ "$(id -u)" -ne 0 ] || ! command -v useradd >/dev/null || ! command -v setpriv >/dev/null; then
  echo "SKIP: needs root, useradd and setpriv"
  exit 77
fi

# The helper's folder is one for every test of it: they take turns.
mkdir -p "$(dirname "$folder")"
exec 9>"$(dirname "$folder")/.turn"
flock 9

tag=trx$$
games=${tag}g
player=${tag}p
work=$(mktemp -d)
cleanup() {
  userdel "$player" 2>/dev/null || true
  userdel "$games" 2>/dev/null || true
  groupdel "$games" 2>/dev/null || true
  rm -rf "$work" "$folder"
}
trap cleanup EXIT
groupadd --system "$games"
useradd --system --no-create-home --gid "$games" --shell /usr/sbin/nologin "$games"
useradd --no-create-home --user-group --shell /bin/sh "$player"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Every folder above the helper's must let the player pass.
dir=$(dirname "$folder")
while [ "$dir" != / ]; do
  [ $(($(stat -c %a "$dir" | sed 's/^/0/') & 1)) -eq 1 ] || { echo "SKIP: $dir is closed to others"; exit 77; }
  dir=$(dirname "$dir")
done

chmod 755 "$work"
install -o "$games" -g "$games" -m 4755 "$helper" "$work/trombix-list"
rm -rf "$folder"
mkdir -p "$folder"
chown "$games:$games" "$folder"
chmod 2755 "$folder"
ini=$folder/trombix.ini

# The helper as the player, with an empty environment unless given one.
as_player() { setpriv --reuid "$player" --regid "$player" --clear-groups env -i "$@"; }
ask() { as_player "$work/trombix-list" "$@"; }
owned_by_games() {
  [ "$(stat -c %U:%G "$1")" = "$games:$games" ] || fail "$1 is $(stat -c %U:%G "$1"), not the games account's"
}

# The player cannot write the folder himself; through the helper he can.
as_player sh -c "echo x > '$folder/mine'" 2>/dev/null && fail "the player wrote in the shared folder"
# A lock made open to all (as an earlier helper made it) is the games account's alone once used.
lock=$folder/.trombix.ini.lock
install -o "$games" -g "$games" -m 644 /dev/null "$lock"
reply=$(printf '00:20:00 Anna' | ask add 1) || fail "add refused"
[ "$(head -n1 <<<"$reply")" = 0 ] || fail "add answered row $(head -n1 <<<"$reply")"
grep -qx 'P0=00:20:00 Anna' "$ini" || fail "the entry is not stored"
owned_by_games "$ini"
owned_by_games "$folder/.trombix.ini.lock"
[ "$(stat -c %a "$ini")" = 444 ] || fail "the file is not read-only"
# No player can hold the lock and so stop every other player's writes.
locked_to_games() {
  [ "$(stat -c %a "$lock")" = 600 ] || fail "the lock's mode is $(stat -c %a "$lock"), not 600"
  if as_player flock -n "$lock" true 2>/dev/null; then fail "the player could take the lock"; fi
}
locked_to_games
ask read | grep -qx 'P0=00:20:00 Anna' || fail "read does not give the entry"
as_player sh -c "chmod 666 '$ini'" 2>/dev/null && fail "the player changed the file's mode"
as_player sh -c "echo x >> '$ini'" 2>/dev/null && fail "the player wrote the file"

# A crafted environment changes nothing: the same folder, nothing written where it points.
evil=$work/evil
mkdir -p "$evil"
chmod 777 "$evil"
reply=$(printf '00:10:00 Bert' | as_player HOME="$evil" XDG_DATA_HOME="$evil" TMPDIR="$evil" \
  LD_PRELOAD="$evil/nothing.so" LD_LIBRARY_PATH="$evil" MALLOC_CHECK_=3 "$work/trombix-list" add 0) ||
  fail "add with an environment refused"
[ -z "$(ls -A "$evil")" ] || fail "the environment made it write elsewhere: $(ls -A "$evil")"
grep -qx 'P0=00:10:00 Bert' "$ini" && grep -qx 'P1=00:20:00 Anna' "$ini" || fail "the list is not both entries"
grep -qx 'ton=0' "$ini" || fail "the sound setting is not stored"
owned_by_games "$ini"

# Planted names: a file of root's that must neither be read into the list nor changed. The
# helper could read it, so only the refusal of links keeps it out.
secret=$work/secret
printf '[liste]\nP0=00:00:01 Geheim\n' >"$secret"
chmod 644 "$secret"
secret_sum=$(sha256sum "$secret")
check_secret() {
  [ "$(sha256sum "$secret")" = "$secret_sum" ] || fail "$1: the planted target was changed"
  ask read | grep -q Geheim && fail "$1: the planted target was read"
  grep -q Geheim "$ini" && fail "$1: the planted target reached the list"
  owned_by_games "$ini"
}
for plant in symlink hardlink; do
  rm -f "$ini"
  if [ $plant = symlink ]; then ln -s "$secret" "$ini"; else ln "$secret" "$ini"; fi
  ask read | grep -q Geheim && fail "$plant: read followed it"
  printf '00:30:00 Carla' | ask add 1 >/dev/null || fail "$plant: add refused"
  [ -f "$ini" ] && [ ! -L "$ini" ] && [ "$(stat -c %h "$ini")" = 1 ] || fail "$plant: not replaced by a file of its own"
  grep -qx 'P0=00:30:00 Carla' "$ini" || fail "$plant: the entry is not stored"
  check_secret $plant
done
# Links under names like the write's own new file, and a link in the lock's place.
for name in .trombix.ini.AAAAAA .trombix.ini.zzzzzz; do ln -s "$secret" "$folder/$name"; done
ln "$secret" "$folder/.trombix.ini.BBBBBB"
printf '00:05:00 Dirk' | ask add 1 >/dev/null || fail "add beside planted siblings refused"
check_secret siblings
[ -L "$folder/.trombix.ini.AAAAAA" ] || fail "a planted sibling link was replaced"
rm -f "$folder"/.trombix.ini.??????
rm -f "$folder/.trombix.ini.lock"
ln -s "$secret" "$folder/.trombix.ini.lock"
printf '00:06:00 Emma' | ask add 1 >/dev/null && fail "a linked lock was used"
check_secret lock
rm -f "$folder/.trombix.ini.lock"
printf '00:06:00 Emma' | ask add 1 >/dev/null || fail "add with a new lock refused"
owned_by_games "$lock"
locked_to_games

# Nothing the player asks reaches beyond the list: a request that is none is refused.
ask erase >/dev/null && fail "an unknown request was answered"
ask sound 1 >/dev/null || fail "sound refused"
grep -qx 'ton=1' "$ini" || fail "sound not stored"
owned_by_games "$ini"
echo "PASS"
