#!/usr/bin/env bash
# Odd things in the runtime folder do not hang the start nor let a second copy run: a named
# pipe at the drum roll's place is refused at once (the game runs without the drum roll), and
# with a folder at the place of the one-copy lock the lock moves to a folder in the home.
source "$(dirname "$0")/lib.sh"
trombix=$1

runtime=$(mktemp -d)
remove_at_exit+=("$runtime")
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
mkfifo "$runtime/roll.mid"
mkdir "$runtime/2410FCC9-3B0A-ZEMS-AB22-31CE1D49F34E.lock"
start_game "$trombix"
[ -p "$runtime/roll.mid" ] || die "the named pipe was replaced"
grep -q "drum roll stays silent" "$home/stderr" || die "the refused drum roll was not told: $(cat "$home/stderr")"
[ -e "$home/.cache/trombix/run/2410FCC9-3B0A-ZEMS-AB22-31CE1D49F34E.lock" ] ||
  die "the lock did not move to the home"

later_copy_ends_alone "$trombix"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the first copy did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the first copy ended with status $EXIT_STATUS: $(cat "$home/stderr")"
echo "PASS"
