#!/usr/bin/env bash
# Configures a build folder for a product type: when the folder is new, or was
# configured for another product type, CMake runs (again); otherwise nothing
# happens. Usage: configure-build.sh FOLDER PRODUCT_TYPE [more cmake arguments]
set -euo pipefail
folder=$1
type=$2
shift 2
cache="$folder/CMakeCache.txt"
if [[ -f "$folder/build.ninja" && -f "$cache" ]] && grep -qx "PRODUCT_TYPE:STRING=$type" "$cache"; then
  exit 0
fi
exec cmake -S "$(dirname "$0")/.." -B "$folder" -G Ninja -DPRODUCT_TYPE="$type" "$@"
