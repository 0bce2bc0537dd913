#!/usr/bin/env bash
# Without a display the program says so in one line on stderr and fails.
set -euo pipefail
trombix=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
rc=0
timeout -k 2 10 env -u DISPLAY -u WAYLAND_DISPLAY "$trombix" 2>"$err" >/dev/null || rc=$?
[ "$rc" != 124 ] && [ "$rc" != 137 ] || { echo "FAIL: without a display the program did not end within 10 s" >&2; exit 1; }
[ "$rc" -ne 0 ] || { echo "FAIL: exit status 0 without a display" >&2; exit 1; }
lines=$(wc -l <"$err")
[ "$lines" -eq 1 ] || { echo "FAIL: expected one line on stderr, got $lines:" >&2; cat "$err" >&2; exit 1; }
grep -qi 'display' "$err" || { echo "FAIL: message does not name the display: $(cat "$err")" >&2; exit 1; }
echo "PASS"
