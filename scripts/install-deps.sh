#!/usr/bin/env bash
# Installs the Debian packages that building and testing need. As root it runs
# apt-get; as anyone else it prints the command to run.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ make pkg-config python3
  qt6-base-dev
  qt6-base-private-dev
  libpugixml-dev
  libcurl4-openssl-dev libssl-dev openssl curl
  libpcre2-dev
  nlohmann-json3-dev
  libgtest-dev libgmock-dev
  libbenchmark-dev
  libcpp-httplib-dev
  openssh-client
  fonts-dejavu-core
)
# `install-deps.sh fuzz`: also clang and its runtime, for the fuzz targets only.
if [ "${1:-}" = fuzz ]; then
  pkgs+=(clang libclang-rt-dev)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
