#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# clang-14 and its runtime (libFuzzer, sanitizers) build the fuzz targets.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build make pkg-config
  liblua5.4-dev rapidjson-dev libssl-dev libzip-dev libpcre2-dev
  libpugixml-dev libstb-dev libjpeg62-turbo-dev libcurl4-openssl-dev libutfcpp-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done" >&2
