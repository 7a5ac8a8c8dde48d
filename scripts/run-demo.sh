#!/usr/bin/env bash
# Packs examples/demo and runs it in the headless player as an Android device,
# with a simulation file that sets how the simulated libraries answer
# (default: examples/demo/sim/road.json; examples/demo/README.md lists them).
# usage: scripts/run-demo.sh BUILD_DIR [SIMULATION_FILE]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [SIMULATION_FILE]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
sim=${2:-$root/examples/demo/sim/road.json}
if [ ! -f "$sim" ]; then
  echo "run-demo: no simulation file $sim" >&2
  exit 2
fi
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
cp "$sim" "$game/simulation.json"
# The game quits once its road is done; the frame limit is a safety cap. The
# pause and resume show the lifecycle events in the log.
exec "$player" run "$game" --platform android --frames 3600 --pause-at 75 --resume-at 85
