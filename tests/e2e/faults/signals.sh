#!/usr/bin/env bash
# SIGHUP (the terminal closed, the player logged out), SIGTERM and SIGINT end the game at once,
# cleanly, with status 0: mid-spin, and mid-write of the settings, where the write that was
# under way finishes first. The running copy's socket and "roll.mid" go with it; the list is
# whole.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
faults=$2
own_display openbox

# Each write of the settings takes 1.5 s in its fsync.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
left_behind() { ls "$XDG_RUNTIME_DIR" | grep -E '\.sock$|^roll\.mid$' || true; }

# A job the script starts in the background ignores SIGINT, as a shell without job control
# makes it: the game is started as from a terminal, with SIGINT's default.
as_from_a_terminal() {
  exec python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execvp(sys.argv[1], sys.argv[1:])' "$@"
}

for signal in HUP TERM INT; do
  for moment in spin write; do
    start_seeded_game as_from_a_terminal env LD_PRELOAD="$faults" E2E_FAULT_FSYNC="SLOW:/data/trombix/" "$trombix"
    [ -n "$(left_behind)" ] || die "the running game has no socket or drum roll in its runtime folder"
    case "$moment" in
      spin) pull ;;
      write) switch_sound ;;
    esac
    sleep 0.5
    kill -"$signal" "$pid"
    sent=$(now_us)
    wait_exit "$pid" 5 || die "SIG$signal mid-$moment did not end the game within 5 s"
    took_ms=$((($(now_us) - sent) / 1000))
    [ "$EXIT_STATUS" = 0 ] || die "SIG$signal mid-$moment: status $EXIT_STATUS: $(cat "$home/stderr")"
    [ -z "$(left_behind)" ] || die "SIG$signal mid-$moment left $(left_behind) behind"
    list_whole "$home" || die "SIG$signal mid-$moment: the list is not whole: $(cat "$home/data/trombix/trombix.ini")"
    if [ "$moment" = write ]; then
      grep -qx 'ton=0' "$home/data/trombix/trombix.ini" ||
        die "SIG$signal mid-write: the write under way did not finish: $(cat "$home/data/trombix/trombix.ini")"
      ls "$home/data/trombix" | grep -vqxE 'trombix\.ini|.*\.lock' &&
        die "SIG$signal mid-write left a stray file: $(ls "$home/data/trombix")"
    else
      [ "$took_ms" -lt 2000 ] || die "SIG$signal mid-spin took $took_ms ms to end the game"
    fi
    pid=""
  done
done
echo "PASS"
