#!/usr/bin/env bash
# Installs what is missing, builds the game and the sample bundle, and starts the game.
# Options go to the game: try --help.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

install_packages >&2
build release halden sample_bundle >&2
exec "$root/build/release/halden" "$@"
