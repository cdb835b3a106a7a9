# Shared by run.sh, test.sh and CI. Source it; do not run it.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs whatever packages.txt lists and the machine lacks.
install_packages() {
    local package missing=() sudo=()
    for package in $(grep -v '^#' "$root/packages.txt"); do
        if [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) != installed* ]]; then
            missing+=("$package")
        fi
    done
    ((${#missing[@]} > 0)) || return 0

    echo "Installing ${missing[*]}"
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "Installing packages needs root, and sudo is not installed: run this once as root" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]: configures the preset when needed and builds the targets, or everything.
build() {
    local preset=$1 dir=$root/build/$1
    shift
    if [[ -n ${CI:-} || ! -f $dir/build.ninja ]]; then
        cmake -S "$root" --preset "$preset" --log-level=WARNING ${CI:+-DHALDEN_WARNINGS_AS_ERRORS=ON}
    fi
    cmake --build "$dir" ${1:+--target} "$@"
}
