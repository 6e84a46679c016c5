#!/usr/bin/env bash
# Checks the Makefile's build-folder and data-folder handling: a build folder
# is configured again when PRODUCT_TYPE changes, and `make run` keeps the
# user's data out of every folder that a build or clean command removes.
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A stand-in cmake that notes its arguments and writes what a configure writes.
mkdir "$tmp/bin"
cat > "$tmp/bin/cmake" <<'SH'
#!/usr/bin/env bash
echo "$*" >> "$CMAKE_LOG"
folder=""; type=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    -B) folder=$2; shift ;;
    -DPRODUCT_TYPE=*) type=${1#-DPRODUCT_TYPE=} ;;
  esac
  shift
done
mkdir -p "$folder"
echo "PRODUCT_TYPE:STRING=$type" > "$folder/CMakeCache.txt"
: > "$folder/build.ninja"
SH
chmod +x "$tmp/bin/cmake"
export PATH="$tmp/bin:$PATH" CMAKE_LOG="$tmp/cmake.log"

configure() { : > "$CMAKE_LOG"; bash "$src/scripts/configure-build.sh" "$tmp/b" "$1" >/dev/null; }
runs() { [[ -s "$CMAKE_LOG" ]]; }

# case: what was asked, whether cmake must run
configure 300;  runs || fail "a new build folder was not configured"
configure 300;  runs && fail "the same product type configured again"
configure 9;    runs || fail "another product type did not configure again"
grep -q -- "-DPRODUCT_TYPE=9" "$CMAKE_LOG" || fail "the new product type was not handed to cmake"
configure 9;    runs && fail "product type 9 configured twice"
rm "$tmp/b/build.ninja"
configure 9;    runs || fail "a folder without build.ninja was not configured"

# make run: the data folder lies outside the build folders and is made first.
out=$(make -n -C "$src" run BUILD="$tmp/b" 2>&1)
echo "$out" | grep -q "TESSRIX_BASE_DIR=\"$src/run\"" || fail "make run does not use $src/run: $out"
echo "$out" | grep -q "mkdir -p \"$src/run\"" || fail "make run does not make its data folder"
clean=$(make -n -C "$src" clean 2>&1)
echo "$clean" | grep -q "/run\b\| run\b" && fail "make clean removes the data folder: $clean"

[[ $failures -eq 0 ]] && echo "all make checks passed"
exit $((failures > 0))
