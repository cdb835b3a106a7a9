#!/usr/bin/env bash
# Installs what is missing, builds a preset (release, asan or tsan) and runs its tests.
# Further options go to ctest, as in: ./test.sh release -R Collision
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

preset=${1:-release}
install_packages
build "$preset"
cd "$root"
exec ctest --preset "$preset" --parallel "$(nproc)" "${@:2}"
