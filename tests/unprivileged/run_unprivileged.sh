#!/usr/bin/env bash
# Runs a test program with a GoogleTest filter as a user without privileges. Run as root (as CI
# runs), it runs the program as a throw-away system user, made when missing, so that a test
# whose outcome depends on file permissions cannot pass only because root overrides them. Run as
# any other user, it runs the program as it is.
#
#   run_unprivileged.sh <test program> <gtest filter>
set -euo pipefail

program="$1"
filter="$2"
user="flickshelf-test"

if [[ "$(id -u)" -ne 0 ]]; then
    exec "$program" --gtest_filter="$filter"
fi

# Several of these tests may start at once: whichever makes the user first wins.
for _ in 1 2 3 4 5; do
    id -u "$user" >/dev/null 2>&1 && break
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        "$user" 2>/dev/null || sleep 1
done
uid="$(id -u "$user")"
gid="$(id -g "$user")"
as_user() {
    setpriv --reuid="$uid" --regid="$gid" --clear-groups --inh-caps=-all -- "$@"
}
if ! as_user test -x "$program"; then
    echo "$user cannot run $program: every folder above it must be open to other users" >&2
    exit 1
fi

# A home, a temporary folder and a runtime folder of the user's own, removed afterwards.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/tmp" "$scratch/runtime"
chmod 0700 "$scratch/runtime"
chown -R "$uid:$gid" "$scratch"
chmod 0755 "$scratch"
cd "$scratch"
as_user env HOME="$scratch/home" TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/runtime" \
    XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/home/.config" \
    XDG_CACHE_HOME="$scratch/home/.cache" "$program" --gtest_filter="$filter"
