#!/usr/bin/env bash
# A list helper that never answers, at an installation's place: the game waits for it no longer
# than its time limit, ends it and opens its window with the empty list; a write then shows the
# error box after the same limit; a termination signal while it waits ends the game at once,
# and the helper it started goes on. The helper's place is laid over /usr and /var in a private
# mount namespace (the real system stays as it is), so it needs root; it skips otherwise.
trombix=$(realpath "$1")
if [ -z "${TROMBIX_HUNG_INSIDE:-}" ]; then
  if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
    echo "SKIP: needs root and a mount namespace"
    exit 77
  fi
  exec unshare --mount --propagation private env TROMBIX_HUNG_INSIDE=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

layers=$(mktemp -d)
mount -t tmpfs tmpfs "$layers" || { echo "SKIP: no tmpfs in a mount namespace"; exit 77; }
for dir in usr var; do
  mkdir -p "$layers/$dir.upper" "$layers/$dir.work"
  mount -t overlay overlay -o "lowerdir=/$dir,upperdir=$layers/$dir.upper,workdir=$layers/$dir.work" "/$dir" ||
    { echo "SKIP: no overlay over /$dir in a mount namespace"; exit 77; }
done
started=$layers/helpers
# The helper is asked with no environment: where it notes itself is written into it.
mkdir -p /usr/libexec/trombix /var/games/trombix
printf '#!/bin/sh\necho $$ >>%s\nexec sleep 60\n' "$started" >/usr/libexec/trombix/trombix-list
chmod 755 /usr/libexec/trombix/trombix-list
: >"$started"
end_helpers() {
  local helper
  while read -r helper; do kill -KILL "$helper" 2>/dev/null || true; done <"$started"
}
trap 'status=$?; end_helpers; (exit $status); cleanup; umount -l /usr /var "$layers" 2>/dev/null; rmdir "$layers"' EXIT
# The n-th helper the game started, once it has.
started_at_least() { [ "$(wc -l <"$started")" -ge "$1" ]; }
helper() { wait_for 5 "helper $1 to start" started_at_least "$1"; sed -n "$1p" "$started"; }
ended() { ! kill -0 "$1" 2>/dev/null; }

# Started, it reads the list through the helper: four seconds, then the window, the helper gone.
start_game "$trombix"
[ "$found_after_ms" -ge 3500 ] || die "the window came after $found_after_ms ms: did it ask the helper?"
[ "$found_after_ms" -le 10000 ] || die "the window came only after $found_after_ms ms"
first=$(helper 1)
wait_for 2 "the first helper to be ended" ended "$first"

# The sound switch stores its setting: the error box after the time limit, the helper ended.
xdotool mousemove $((X + 140)) $((Y + 40)); sleep 0.1
xdotool click 1
box=$(find_window "TROMBIX" 8) || die "no error box within 8 s of a write to a helper that does not answer"
second=$(helper 2)
wait_for 2 "the second helper to be ended" ended "$second"
geometry "$box"
okx=$((X + WIDTH / 2)); oky=$((Y + HEIGHT - 16 - 20))
click_at "$okx" "$oky"
sleep 0.5
geometry "$id"

# Switched again, and terminated while it waits: the game ends at once, the helper goes on.
xdotool mousemove $((X + 140)) $((Y + 40)); sleep 0.1
xdotool click 1
third=$(helper 3)
kill -TERM "$pid"
wait_exit "$pid" 1 || die "the game did not end within 1 s of SIGTERM while it waited for the helper"
ended "$third" && die "the helper the game had asked was ended with it"
pid=""

# The same while it starts, before its window.
home=$(mktemp -d)
remove_at_exit+=("$home")
HOME=$home XDG_DATA_HOME=$home/data "$trombix" 2>"$home/stderr" &
pid=$!
fourth=$(helper 4)
kill -TERM "$pid"
wait_exit "$pid" 1 || die "the game did not end within 1 s of SIGTERM while it started"
ended "$fourth" && die "the helper asked at the start was ended with the game"
pid=""
echo "PASS"
