#!/usr/bin/env bash
# The list helper set-group-id as installed, with a games group and a player this test makes:
# called as the player it reads and writes the list, which the player cannot reach himself,
# follows no link nor hard link planted in the folder, is not swayed by the caller's environment
# nor by closed descriptors, and leaves every file of the games group. Needs root (as CI has)
# to make the accounts; skips otherwise.
# Usage: as_other_user.sh HELPER FOLDER   (FOLDER: the one the helper was built for)
set -euo pipefail
helper=$1
folder=$2
if [ "$(id -u)" -ne 0 ] || ! command -v useradd >/dev/null || ! command -v setpriv >/dev/null ||
  ! unshare --mount true 2>/dev/null; then
  echo "SKIP: needs root, useradd, setpriv and a mount namespace"
  exit 77
fi
# The accounts are made in a private mount namespace, in an /etc laid over the real one in
# memory: whatever ends this test, none of them is left on the system.
if [ -z "${TROMBIX_ACCOUNTS_INSIDE:-}" ]; then
  exec unshare --mount --propagation private env TROMBIX_ACCOUNTS_INSIDE=1 bash "$0" "$@"
fi
accounts=$(mktemp -d)
mount -t tmpfs tmpfs "$accounts" || { echo "SKIP: no tmpfs in a mount namespace"; exit 77; }
mkdir "$accounts/upper" "$accounts/work"
mount -t overlay overlay -o "lowerdir=/etc,upperdir=$accounts/upper,workdir=$accounts/work" /etc ||
  { echo "SKIP: no overlay over /etc in a mount namespace"; exit 77; }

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
  groupdel "$games" 2>/dev/null || true
  rm -rf "$work" "$folder"
  umount -l /etc "$accounts" 2>/dev/null || true
  rmdir "$accounts" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
groupadd --system "$games"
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
install -o root -g "$games" -m 2755 "$helper" "$work/trombix-list"
rm -rf "$folder"
mkdir -p "$folder"
chown "root:$games" "$folder"
chmod 2770 "$folder"
ini=$folder/trombix.ini

# The helper as the player, with an empty environment unless given one.
as_player() { setpriv --reuid "$player" --regid "$player" --clear-groups env -i "$@"; }
ask() { as_player "$work/trombix-list" "$@"; }
owned_by_games() {
  [ "$(stat -c %G "$1")" = "$games" ] || fail "$1 is of the group $(stat -c %G "$1"), not the games group"
  [ "$(stat -c %a "$1")" = 444 ] || fail "$1 has the mode $(stat -c %a "$1"), not 444"
}

# The player cannot reach the folder himself; through the helper he can.
as_player sh -c "echo x > '$folder/mine'" 2>/dev/null && fail "the player wrote in the shared folder"
as_player ls "$folder" >/dev/null 2>&1 && fail "the player listed the shared folder"
reply=$(ask add 1 '00:20:00 Anna') || fail "add refused"
[ "$(head -n1 <<<"$reply")" = 0 ] || fail "add answered row $(head -n1 <<<"$reply")"
grep -qx 'P0=00:20:00 Anna' "$ini" || fail "the entry is not stored"
owned_by_games "$ini"
for f in "$folder"/.trombix.ini.list-*; do owned_by_games "$f"; done
ask read | grep -qx 'P0=00:20:00 Anna' || fail "read does not give the entry"
as_player cat "$ini" >/dev/null 2>&1 && fail "the player read the file himself"
as_player sh -c "chmod 666 '$ini'" 2>/dev/null && fail "the player changed the file's mode"
# Closed standard descriptors: the reply goes nowhere, and nothing lands in a file of the list.
# (The C library gives a set-id program /dev/full for a closed output: the reply fails there.)
as_player sh -c "exec 0<&- 1>&- 2>&-; '$work/trombix-list' add 1 '00:21:00 Zoe'" || true
ask read | grep -qx 'P1=00:21:00 Zoe' || fail "the entry with closed descriptors is not stored"
for f in "$folder"/.trombix.ini.list-*; do grep -q '^-1$\|^[0-9]$' "$f" && fail "a reply went into $f"; done

# A crafted environment changes nothing: the same folder, nothing written where it points.
evil=$work/evil
mkdir -p "$evil"
chmod 777 "$evil"
reply=$(as_player HOME="$evil" XDG_DATA_HOME="$evil" TMPDIR="$evil" \
  LD_PRELOAD="$evil/nothing.so" LD_LIBRARY_PATH="$evil" MALLOC_CHECK_=3 "$work/trombix-list" add 0 '00:10:00 Bert') ||
  fail "add with an environment refused"
[ -z "$(ls -A "$evil")" ] || fail "the environment made it write elsewhere: $(ls -A "$evil")"
grep -qx 'P0=00:10:00 Bert' "$ini" && grep -qx 'P1=00:20:00 Anna' "$ini" || fail "the list is not the entries"
grep -qx 'ton=0' "$ini" || fail "the sound setting is not stored"
owned_by_games "$ini"

# Planted names (only root or the games group could plant them): a file of root's that must
# neither be read into the list nor changed. The helper could read it, so only the refusal of
# links keeps it out.
secret=$work/secret
printf '[liste]\nP0=00:00:01 Geheim\n' >"$secret"
chmod 644 "$secret"
secret_sum=$(sha256sum "$secret")
check_secret() {
  [ "$(sha256sum "$secret")" = "$secret_sum" ] || fail "$1: the planted target was changed"
  ask read | grep -q Geheim && fail "$1: the planted target was read"
  if grep -q Geheim "$ini"; then fail "$1: the planted target reached the list"; fi
}
newest() { ls "$folder"/.trombix.ini.list-* | sort -t- -k2 -n | tail -n1; }
# In the newest generation's place (a read then finds no list within its patience).
last=$(newest)
cp -p "$last" "$work/kept"
for plant in symlink hardlink; do
  rm -f "$last"
  if [ $plant = symlink ]; then ln -s "$secret" "$last"; else ln "$secret" "$last"; fi
  ask read | grep -q Geheim && fail "$plant: read followed it"
done
rm -f "$last"
[ "$(sha256sum "$secret")" = "$secret_sum" ] || fail "generation: the planted target was changed"
rm -rf "$folder"/.trombix.ini.*
for plant in symlink hardlink; do
  rm -f "$ini"
  if [ $plant = symlink ]; then ln -s "$secret" "$ini"; else ln "$secret" "$ini"; fi
  ask read | grep -q Geheim && fail "$plant: read followed it"
  ask add 1 '00:30:00 Carla' >/dev/null || fail "$plant: add refused"
  [ -f "$ini" ] && [ ! -L "$ini" ] && [ "$(stat -c %h "$ini")" = 1 ] || fail "$plant: not replaced by a file of its own"
  grep -qx 'P0=00:30:00 Carla' "$ini" || fail "$plant: the entry is not stored"
  check_secret $plant
  rm -rf "$folder"/.trombix.ini.*
done

# Nothing the player asks reaches beyond the list: a request that is none is refused.
ask erase >/dev/null 2>&1 && fail "an unknown request was answered"
ask sound 1 >/dev/null || fail "sound refused"
grep -qx 'ton=1' "$ini" || fail "sound not stored"
owned_by_games "$ini"
echo "PASS"
