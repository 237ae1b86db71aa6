# Shared set-up for scripts/run and scripts/test: install missing Debian packages, configure, build.
# Sourced, not run.

project_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Prints the packages named in the given list files that are not installed yet.
missing_packages() {
    local file pkg
    for file in "$@"; do
        while read -r pkg _; do
            [[ -z "$pkg" || "$pkg" == \#* ]] && continue
            if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
                echo "$pkg"
            fi
        done <"$file"
    done | sort -u
}

# Installs every package of the given list files that is missing. Without root rights it prints
# the exact command instead and stops.
ensure_packages() {
    local missing
    missing="$(missing_packages "$@" | tr '\n' ' ')"
    missing="${missing% }"
    [[ -z "$missing" ]] && return 0
    local cmd="apt-get install -y --no-install-recommends $missing"
    if [[ "$(id -u)" -ne 0 ]]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get update && sudo $cmd" >&2
        exit 1
    fi
    echo "Installing: $missing"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $cmd -qq
}

# Configures and builds the tree in build/<name> with the given build type and cache options.
# Configuring again is cheap, and it makes options given here reach an existing tree too.
configure_and_build() {
    local name="$1" type="$2"
    shift 2
    local dir="$project_root/build/$name"
    cmake -S "$project_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" --parallel "${FLICKSHELF_JOBS:-$(nproc)}"
}
