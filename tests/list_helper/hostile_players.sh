#!/usr/bin/env bash
# Hostile players against the installed package. In a private mount namespace, over /usr, /var
# and /etc laid out anew for this test alone (the real system, its /var/games and its accounts
# stay as they are), it installs the package as an upgrade from the set-user-id helper of earlier
# versions, checks the owners and modes it leaves, and makes three players. Two store times;
# the third, for 11 s, runs his own helpers and stops them, ^Z's them and kills them at random
# moments of their writes, or limits their resources, and sends requests that are no game's:
# oversize, with control codes, a whole forged list, a clearing of a list that is not full.
# Every write of the two others must succeed within 3 s, meanwhile and after the stopped
# helpers were let go, and every entry they stored must be in the list. Last, an override an
# administrator set outlives a reinstall.
# Needs root to make the namespace and the accounts; skips otherwise.
# Usage: hostile_players.sh BUILD_FOLDER   (which holds the package, see check_package.sh)
set -euo pipefail
build=$1
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null || ! command -v setpriv >/dev/null ||
  ! command -v useradd >/dev/null || ! command -v dpkg >/dev/null; then
  echo "SKIP: needs root, unshare, setpriv, useradd and dpkg"
  exit 77
fi
debs=("$build"/trombix_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package in $build (package.deb builds it)" >&2; exit 1; }
deb=$(realpath "${debs[0]}")

if [ -z "${TROMBIX_HOSTILE_INSIDE:-}" ]; then
  # Everything mounted below goes with the namespace, however this script ends.
  unshare --mount true 2>/dev/null || { echo "SKIP: no mount namespace here"; exit 77; }
  exec unshare --mount --propagation private env TROMBIX_HOSTILE_INSIDE=1 bash "$0" "$@"
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d)
tag=trh$$
players=("${tag}a" "${tag}b" "${tag}c")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # The accounts live in this namespace's /etc alone; they go now all the same.
  for player in "${players[@]}"; do userdel "$player" 2>/dev/null || true; done
  for dir in /etc /var /usr "$work"; do umount -l "$dir" 2>/dev/null || true; done
  rmdir "$work" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
# The layers laid over the system live in memory of this namespace: nothing of them stays,
# however the test ends.
# Where the system allows no such layers (a container without overlayfs), the test cannot run
# without touching the real system, and does not.
mount -t tmpfs tmpfs "$work" || { echo "SKIP: no tmpfs in a mount namespace"; exit 77; }
for dir in usr var etc; do
  mkdir -p "$work/$dir.upper" "$work/$dir.work"
  mount -t overlay overlay -o "lowerdir=/$dir,upperdir=$work/$dir.upper,workdir=$work/$dir.work" "/$dir" ||
    { echo "SKIP: no overlay over /$dir in a mount namespace"; exit 77; }
done
chmod 755 "$work"

helper=/usr/libexec/trombix/trombix-list
folder=/var/games/trombix
getent group games >/dev/null || groupadd --system games
getent passwd games >/dev/null || useradd --system --no-create-home --gid games --shell /usr/sbin/nologin games

# What an earlier version left: its overrides, a list file and a lock of the games account's.
dpkg-statoverride --remove "$helper" >/dev/null 2>&1 || true
dpkg-statoverride --remove "$folder" >/dev/null 2>&1 || true
dpkg-statoverride --add games games 4755 "$helper"
mkdir -p "$folder"
dpkg-statoverride --update --add games games 2755 "$folder"
printf '[liste]\nP0=00:45:00 Altbestand\n[setup]\nton=1\n' >"$folder/trombix.ini"
: >"$folder/.trombix.ini.lock"
chown games:games "$folder/trombix.ini" "$folder/.trombix.ini.lock"
chmod 444 "$folder/trombix.ini"
chmod 600 "$folder/.trombix.ini.lock"
dpkg --log=/dev/null --force-depends --no-triggers -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }

ls -l "$helper"
[ "$(stat -c '%U:%G %a' "$helper")" = "root:games 2755" ] || fail "the helper is $(stat -c '%U:%G %a' "$helper")"
[ "$(stat -c '%U:%G %a' "$folder")" = "root:games 2770" ] || fail "the folder is $(stat -c '%U:%G %a' "$folder")"
dpkg-statoverride --list "$helper" | grep -q '^root games 2755 ' || fail "the helper's override: $(dpkg-statoverride --list "$helper")"
[ ! -e "$folder/.trombix.ini.lock" ] || fail "the earlier lock is still there"
while read -r file; do
  [ -f "$file" ] && [ -u "$file" ] && fail "$file is set-user-id"
done < <(dpkg -L trombix)

for player in "${players[@]}"; do useradd --no-create-home --user-group --shell /bin/sh "$player"; done
honest=("${players[0]}" "${players[1]}")
evil=${players[2]}
now_ms() { date +%s%3N; }
# One write of an honest player: it must succeed, and within 3 s.
write() {
  local player=$1
  shift
  local start
  start=$(now_ms)
  timeout -s KILL 5 setpriv --reuid "$player" --regid "$player" --clear-groups env -i "$helper" "$@" >/dev/null ||
    fail "$player's write $* failed"
  local took=$(($(now_ms) - start))
  [ "$took" -le 3000 ] || fail "$player's write $* took $took ms"
}
list() { setpriv --reuid "${honest[0]}" --regid "${honest[0]}" --clear-groups env -i "$helper" read; }

# The third player, for 11 s. His helpers write the sound setting (a full write of the list),
# some under resource limits he set; each is stopped, ^Z'd, killed or left alone at a random
# moment of it. The list holds nine rows
# throughout, so a clearing is always one the game would not offer.
refused() {
  if setpriv --reuid "$evil" --regid "$evil" --clear-groups env -i "$helper" "$@" >/dev/null 2>&1; then
    echo "FAIL: the helper took: ${*:0:3}" >&2
    exit 1
  fi
}
attack() {
  local end=$((SECONDS + 11)) stopped=()
  while [ $SECONDS -lt $end ]; do
    # Now and then under limits of his own: a file size, open files, memory, processor time.
    local limits=()
    case $((RANDOM % 6)) in
      0) limits=(prlimit --fsize=16) ;;
      1) limits=(prlimit --nofile=4) ;;
      2) limits=(prlimit --as=8000000) ;;
      3) limits=(prlimit --cpu=0) ;;
    esac
    "${limits[@]}" setpriv --reuid "$evil" --regid "$evil" --clear-groups env -i "$helper" sound $((RANDOM % 2)) \
      >/dev/null 2>&1 &
    local pid=$!
    [ $((RANDOM % 3)) -eq 0 ] || sleep "0.00$((RANDOM % 4))"
    case $((RANDOM % 5)) in
      0 | 1) kill -STOP "$pid" 2>/dev/null && stopped+=("$pid") ;;
      # The helper ignores it, but it may still be the program that starts it: that stops.
      2) kill -TSTP "$pid" 2>/dev/null && stopped+=("$pid") ;;
      3) kill -KILL "$pid" 2>/dev/null || true ;;
      4) ;;
    esac
    if [ $((RANDOM % 8)) -eq 0 ]; then
      refused add 1 "00:00:02 $(head -c 100000 /dev/zero | tr '\0' x)"
      refused add 1 $'00:00:02 \e]0;pwned\a'
      refused add 1 $'00:00:02 a\x7f\xc2\x9b'
      refused add 1 "00:00:02 $(printf '\355\240\200')"
      refused write
      refused clear 1
    fi
    # A crowd of stopped writers, some of them resumed later, when others went on.
    if [ ${#stopped[@]} -ge 40 ]; then
      kill -CONT "${stopped[@]:0:20}" 2>/dev/null || true
      stopped=("${stopped[@]:20}")
    fi
  done
  # Every stopped one resumes now, long after the others wrote: none may undo their writes.
  [ ${#stopped[@]} -eq 0 ] || kill -CONT "${stopped[@]}" 2>/dev/null || true
  wait
}
# (Its log holds what the shell says of every helper killed.)
attack 2>"$work/attack.log" &
attacker=$!
pids+=("$attacker")

# The two others, meanwhile: four times each, and sound switches between them.
entries=()
for round in 1 2 3 4; do
  for i in 0 1; do
    entry="00:0$round:1$i ${honest[$i]}"
    write "${honest[$i]}" add 1 "$entry"
    entries+=("$entry")
    write "${honest[$i]}" sound $((round % 2))
    sleep 0.6
  done
done
# Until the attack is over, and after it (when its stopped writers resumed), the same.
while kill -0 "$attacker" 2>/dev/null; do
  write "${honest[0]}" sound 1
  sleep 0.3
done
wait "$attacker" || fail "the attack went wrong: $(grep -v Killed "$work/attack.log")"
write "${honest[1]}" sound 0

stored=$(list)
rows=$(sed -n 's/^P[0-9]=//p' <<<"$stored")
for entry in "${entries[@]}" "00:45:00 Altbestand"; do
  grep -qxF "$entry" <<<"$rows" || fail "$entry is not in the list: $stored"
done
grep -qx 'ton=0' <<<"$stored" || fail "the last sound setting is not stored: $stored"
# Nothing any of them left holds a raw control code or is larger than a read takes.
for file in "$folder"/trombix.ini "$folder"/.trombix.ini.list-*; do
  [ "$(stat -c %s "$file")" -le 1048576 ] || fail "$file is $(stat -c %s "$file") bytes"
  LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$file" && fail "$file holds a control code"
done

# An administrator's own override outlives an upgrade.
dpkg-statoverride --remove "$helper"
dpkg-statoverride --update --add root games 2711 "$helper"
dpkg --log=/dev/null --force-depends --no-triggers -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i again"; }
[ "$(stat -c '%U:%G %a' "$helper")" = "root:games 2711" ] || fail "the administrator's override was replaced"
echo "PASS"
