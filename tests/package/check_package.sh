#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a temporary root with dpkg-deb
# and checks what a system would get: the validators pass, every file is where it belongs, the
# dependencies hold the linked libraries and the run-time packages, and the program starts.
# Usage: check_package.sh <build dir> <version> <application id> <runtime.txt>
set -euo pipefail
build_dir="$1" version="$2" app_id="$3" runtime_list="$4"

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing (scripts/packages/package.txt): skipped"
        exit 77
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack"
    exit 1
fi
debs=("$work"/out/flickshelf_"$version"_*.deb)
[[ -f "${debs[0]}" ]] || { ls -l "$work/out"; echo "FAIL: no flickshelf_${version}_*.deb"; exit 1; }
deb="${debs[0]}"
echo "built $(basename "$deb")"

dpkg-deb -x "$deb" "$work/root"
usr="$work/root/usr"

for file in bin/flickshelf \
    "share/applications/$app_id.desktop" \
    "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" \
    "share/icons/hicolor/48x48/apps/$app_id.png" \
    "share/icons/hicolor/128x128/apps/$app_id.png" \
    "share/icons/hicolor/256x256/apps/$app_id.png" \
    share/man/man1/flickshelf.1 \
    share/doc/flickshelf/README.md \
    share/doc/flickshelf/LICENSE; do
    [[ -f "$usr/$file" ]] || fail "missing /usr/$file"
done
[[ -x "$usr/bin/flickshelf" ]] || fail "/usr/bin/flickshelf is not executable"

desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\" date=\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metadata has no release $version"
grep -q "^Icon=$app_id$" "$usr/share/applications/$app_id.desktop" || fail "the desktop entry's icon"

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
