#!/usr/bin/env bash
# Runs the registry core's test program under Wine in a fresh prefix, then reads the layout it
# left with Wine's own reg tool, so the key paths are checked by a second program.
# Usage: run_under_wine.sh <test.exe> <prefix folder> <wine>; without all three it skips.
set -uo pipefail

readonly kSkip=77
readonly kRoot='HKEY_CURRENT_USER\Software\VB and VBA Program Settings\Reelnook'

exe="${1:-}" prefix="${2:-}" wine="${3:-}"
if [[ -z "$exe" || -z "$prefix" || -z "$wine" || ! -x "$wine" || ! -f "$exe" ]]; then
    echo "SKIP: Wine or the MinGW-w64 cross compiler is missing (scripts/test installs both)"
    exit "$kSkip"
fi

# No Mono or Gecko prompts, and no menu entries in the user's home.
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The Western ANSI code page, whatever the machine's locale.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

wineserver="$(dirname "$wine")/wineserver"
[[ -x "$wineserver" ]] || wineserver="wineserver"
# Ends the wineserver of this prefix only.
trap '"$wineserver" -k >/dev/null 2>&1' EXIT

rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
if ! "$wine" wineboot --init >"$prefix.boot.log" 2>&1; then
    echo "FAILED: wineboot could not create the prefix:"
    cat "$prefix.boot.log"
    exit 1
fi

failures=0
"$wine" "$exe" 2>&1 | tr -d '\r'
[[ "${PIPESTATUS[0]}" -eq 0 ]] || failures=$((failures + 1))

listing="$("$wine" reg query "$kRoot" /s 2>&1 | tr -d '\r')"

expect_line() {
    if grep -qxF -- "$1" <<<"$listing"; then
        echo "reg query: found \"$1\""
    else
        echo "FAILED: reg query lacks the line \"$1\""
        failures=$((failures + 1))
    fi
}

refuse_line() {
    if grep -qxF -- "$1" <<<"$listing"; then
        echo "FAILED: reg query shows the line \"$1\""
        failures=$((failures + 1))
    fi
}

expect_line "$kRoot"
expect_line "    font    REG_SZ    Arial"
expect_line "    Winamp_path    REG_SZ    C:\\Program Files\\Winamp\\winamp.exe"
expect_line "    dword    REG_SZ    text"
expect_line "$kRoot\\Movie.avi"
expect_line "    title    REG_SZ    The Movie"
expect_line "    rating    REG_SZ    7.5"
expect_line "$kRoot\\A?B.avi"
refuse_line "$kRoot\\MOVIE.AVI"
refuse_line "$kRoot\\Never Looked Up.avi"
refuse_line "$kRoot\\A"

if [[ "$failures" -ne 0 ]]; then
    echo "reg query listing:"
    echo "$listing"
    exit 1
fi
echo "registry layout confirmed by reg query"
