#!/usr/bin/env bash
# Packs examples/demo and runs it in the headless player as an Android device.
# usage: scripts/run-demo.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
pack="$build/tools/pack/korvane-pack"
player="$build/host/korvane"
for bin in "$pack" "$player"; do
  if [ ! -x "$bin" ]; then
    echo "run-demo: $bin is missing; build first (make build)" >&2
    exit 1
  fi
done

# A fresh game folder each time, so no overlay or save of an earlier run
# changes what the demo shows.
game="$build/demo-game"
rm -rf "$game"
mkdir -p "$game"
"$pack" "$root/examples/demo" "$game/StreamingAssets"
# The pause and resume show the lifecycle events in the log.
exec "$player" run "$game" --platform android --frames 120 --pause-at 75 --resume-at 85
