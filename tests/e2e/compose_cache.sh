#!/usr/bin/env bash
# An ordinary user's first start caches the Compose table that libX11 parses for the input
# method in a private folder of the game's caches, and the next start reads it from there
# instead of parsing the table again: both show the machine, the folder and its file are the
# user's alone, and the second start leaves the file as the first wrote it (libX11 replaces a
# cache it finds unsafe or stale). libX11 keeps no cache for root, so run as root the game is
# started as the user "nobody".
source "$(dirname "$0")/lib.sh"
trombix=$1

as_player=()
if [ "$(id -u)" = 0 ]; then
  id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null || { echo "SKIP: no user to start as"; exit 77; }
  as_player=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
# The player's own locale: UTF-8, whose table is the large one.
export LC_ALL=C.UTF-8
own_display openbox
player_home=$(mktemp -d)
remove_at_exit+=("$player_home")
if [ ${#as_player[@]} -gt 0 ]; then
  chown nobody "$player_home" "$XDG_RUNTIME_DIR"
  chmod 755 "$player_home"  # the script writes the program's stderr into it
  # A sanitizer build reads its leak suppressions at the end; the player must be able to.
  if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[1]}" "$player_home/lsan.supp"
    chmod 644 "$player_home/lsan.supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=${BASH_REMATCH[1]}/suppressions=$player_home/lsan.supp}
  fi
fi
unset XCOMPOSECACHE XDG_CACHE_HOME
cache=$player_home/.cache/trombix/compose

START_HOME=$player_home start_game "${as_player[@]}" "$trombix"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the first start did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the first start ended with status $EXIT_STATUS: $(cat "$home/stderr")"
[ -d "$cache" ] && [ ! -L "$cache" ] || die "no cache folder at $cache"
[ "$(stat -c %a "$cache")" = 700 ] || die "the cache folder has mode $(stat -c %a "$cache")"
files=("$cache"/*)
[ ${#files[@]} = 1 ] && [ -s "${files[0]}" ] || die "the first start cached no table: $(ls -la "$cache")"
[ "$(stat -c %a "${files[0]}")" = 600 ] || die "the cached table has mode $(stat -c %a "${files[0]}")"
[ "$(stat -c %U "$cache")" = "$(stat -c %U "${files[0]}")" ] || die "the cached table is not the user's"
written=$(stat -c '%i %Y %s' "${files[0]}")

START_HOME=$player_home start_game "${as_player[@]}" "$trombix"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the second start did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the second start ended with status $EXIT_STATUS: $(cat "$home/stderr")"
[ "$(stat -c '%i %Y %s' "${files[0]}" 2>/dev/null)" = "$written" ] ||
  die "the second start did not take the cached table as it was: $(ls -la "$cache")"
! grep -qi "XimCache" "$home/stderr" || die "libX11 refused the cache: $(cat "$home/stderr")"
echo "PASS"
