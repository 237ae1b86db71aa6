#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a temporary root with dpkg-deb
# and checks what a system would get: lintian and the validators pass, every file is where it
# belongs, the dependencies hold the linked libraries and the run-time packages, the program
# starts, and packing the same build again gives the same bytes.
# Usage: check_package.sh <build dir> <version> <application id> <runtime.txt>
set -euo pipefail
build_dir="$1" version="$2" app_id="$3" runtime_list="$4"

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing (scripts/packages/package.txt): skipped"
        exit 77
    fi
done

source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
# Every time stamp in the package is this one (the last commit's, as scripts/package takes it).
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 1766361600)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# pack <output folder>: the package built from the build tree, its path printed.
pack() {
    if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$1" >"$1.log" 2>&1; then
        cat "$1.log"
        echo "FAIL: cpack" >&2
        exit 1
    fi
    local debs=("$1"/flickshelf_"$version"-*_*.deb)
    [[ -f "${debs[0]}" ]] || { ls -l "$1" >&2; echo "FAIL: no flickshelf_${version}-*.deb" >&2; exit 1; }
    echo "${debs[0]}"
}
deb="$(pack "$work/out")"
echo "built $(basename "$deb")"

# The same build packed once more, a moment later, gives the same bytes.
sleep 1
again="$(pack "$work/again")"
cmp "$deb" "$again" || fail "packing the same build twice gave different bytes"

lintian_status=0
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root' "$work/lintian.log" || true
[[ "$lintian_status" -eq 0 ]] || fail "lintian found errors or warnings"

dpkg-deb -x "$deb" "$work/root"
usr="$work/root/usr"

for file in bin/flickshelf \
    "share/applications/$app_id.desktop" \
    "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" \
    "share/icons/hicolor/48x48/apps/$app_id.png" \
    "share/icons/hicolor/128x128/apps/$app_id.png" \
    "share/icons/hicolor/256x256/apps/$app_id.png" \
    share/man/man1/flickshelf.1.gz \
    share/doc/flickshelf/README.md \
    share/doc/flickshelf/docs/screenshot.png \
    share/doc/flickshelf/guide.html \
    share/doc/flickshelf/copyright \
    share/doc/flickshelf/changelog.Debian.gz; do
    [[ -f "$usr/$file" ]] || fail "missing /usr/$file"
done
[[ -x "$usr/bin/flickshelf" ]] || fail "/usr/bin/flickshelf is not executable"

desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\" date=\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metadata has no release $version"
grep -q "^Icon=$app_id$" "$usr/share/applications/$app_id.desktop" || fail "the desktop entry's icon"
grep -q "^StartupWMClass=Flickshelf$" "$usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry's window class is not the program's (Flickshelf)"
# No address that is not certainly the project's.
! grep -q "<url" "$usr/share/metainfo/$app_id.metainfo.xml" || fail "the metadata names an address"
[[ -z "$(dpkg-deb -f "$deb" Homepage)" ]] || fail "the package names a home page"
gzip -dc "$usr/share/doc/flickshelf/changelog.Debian.gz" | head -1 |
    grep -q "^flickshelf ($(dpkg-deb -f "$deb" Version)) " || fail "the changelog's version is not the package's"
# Nothing of the machine that built it in the program.
for path in "$source_dir" "$build_dir"; do
    ! grep -q -F "$path" "$usr/bin/flickshelf" || fail "the program holds the path $path"
done

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for package in libqt6widgets6 libqt6network6 libsqlite3-0 \
    $(grep -v '^[[:space:]]*\(#\|$\)' "$runtime_list" | awk '{print $1}'); do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package"
done

version_line="$("$usr/bin/flickshelf" --version)" || fail "--version exited with $?"
[[ "$version_line" == "Flickshelf $version" ]] || fail "--version printed '$version_line'"
"$usr/bin/flickshelf" --help | grep -q -- "--version" || fail "--help"
status=0
QT_QPA_PLATFORM=offscreen "$usr/bin/flickshelf" --no-such-option 2>"$work/error" || status=$?
[[ "$status" -eq 2 ]] || fail "an unknown option exited with $status"
grep -q "Unknown option 'no-such-option'" "$work/error" || fail "an unknown option's message"

if [[ "$failures" -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package checks passed"
