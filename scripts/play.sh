#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target pairtrace
bin=build/release/pairtrace
if "$bin" --version | grep -q 'desktop window' && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${PAIRTRACE_DEMO:-}" ]; then
    exec "$bin" "$@"
fi
# No display here: play the first level through the scripted driver and show each screen's state.
exec "$bin" --script scripts/demo.pts "$@"
