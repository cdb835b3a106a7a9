#!/usr/bin/env bash
# Runs the two keyring cases as two runs of the game's tests in one throw-away session with an unlocked keyring.
# Skips (77) where the session bus or the keyring daemon is not installed.
set -euo pipefail
tests=$1
command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data HALDEN_KEYRING_SESSION=1
unset XDG_RUNTIME_DIR
# GLib keeps its one-time allocations to the end, and its D-Bus thread is not instrumented.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export TSAN_OPTIONS=${TSAN_OPTIONS:+$TSAN_OPTIONS:}ignore_noninstrumented_modules=1
dbus-run-session -- bash -c '
    set -e
    echo -n throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    # The daemon writes its login keyring after it has answered; wait for that file.
    for attempt in $(seq 50); do
        [[ -s $XDG_DATA_HOME/keyrings/login.keyring ]] && break
        sleep 0.1
    done
    # A filter that matches nothing passes too, so each run must report its one case.
    for case in WritesATextAndABoolean ReadsThemBackInTheNextRun; do
        output=$("$0" --gtest_filter=KeyringRestart.$case 2>&1) || { echo "$output"; exit 1; }
        echo "$output"
        grep -q "PASSED  \] 1 test" <<<"$output"
    done
' "$tests"
