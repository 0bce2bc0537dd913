#!/usr/bin/env bash
# The command line is read before anything else: help and the version need no display and
# leave a running copy alone, and a wrong use ends with status 2 and says what was wrong.
source "$(dirname "$0")/lib.sh"
trombix=$1
version=$(sed -nE 's/^project\(trombix VERSION ([0-9.]+).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || die "no version in CMakeLists.txt"

out=$work/out; err=$work/err
# Runs the program without a display with the arguments given; sets rc.
run() {
  rc=0
  within 10 "trombix $* ending" env -u DISPLAY -u WAYLAND_DISPLAY "$trombix" "$@" >"$out" 2>"$err" || rc=$?
}

run --help
[ "$rc" = 0 ] || die "--help ended with status $rc: $(cat "$err")"
grep -q '^Usage: trombix' "$out" || die "--help printed no usage: $(cat "$out")"
for option in --scale --help --version TROMBIX_SCALE; do
  grep -q -- "$option" "$out" || die "the usage does not mention $option"
done
[ ! -s "$err" ] || die "--help wrote to stderr: $(cat "$err")"

run --version
[ "$rc" = 0 ] || die "--version ended with status $rc"
[ "$(cat "$out")" = "trombix $version" ] || die "--version printed '$(cat "$out")', not 'trombix $version'"

run --fullscreen
[ "$rc" = 2 ] || die "an unknown option ended with status $rc, not 2"
grep -q "unknown option '--fullscreen'" "$err" || die "an unknown option is not named: $(cat "$err")"
[ ! -s "$out" ] || die "an unknown option wrote to stdout"

run --scale 5
[ "$rc" = 2 ] || die "--scale 5 ended with status $rc, not 2"
grep -q "from 1 to 4" "$err" || die "--scale 5 is not explained: $(cat "$err")"

# With the game running (minimised), --help answers at once and does not bring it back.
start_game "$trombix"
xdotool windowminimize "$id"
wait_for 3 "the game minimised" minimised "$id"
HOME=$home within 10 "--help beside a running game ending" "$trombix" --help >"$out" 2>"$err" ||
  die "--help beside a running game failed"
grep -q '^Usage: trombix' "$out" || die "--help beside a running game printed no usage"
# The running copy looks for a second start's request four times a second.
sleep 1
minimised "$id" || die "--help brought the running game back"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the game did not end within 10 s of SIGTERM"
echo "PASS"
