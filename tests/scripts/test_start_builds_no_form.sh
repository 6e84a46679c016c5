#!/usr/bin/env bash
# Starts the built tessrix once, offscreen, in a fresh empty program folder,
# and checks that its main window comes up and that no other form has built
# its controls by then (every form exists from the start and builds them
# when first needed). Usage: test_start_builds_no_form.sh <tessrix>
set -u
program=$1
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
out=$(QT_QPA_PLATFORM=offscreen TESSRIX_BASE_DIR="$base" TESSRIX_QUIT_ON_SHOW=1 timeout 60 "$program" 2>"$base.err")
rc=$?
cat "$base.err" >&2
rm -f "$base.err"
echo "$out"
if [ $rc -ne 0 ]; then
    echo "tessrix ended with $rc" >&2
    exit 1
fi
grep -qx 'shown 694x418' <<<"$out" || { echo "the main window was not shown at 694x418" >&2; exit 1; }
line=$(grep '^forms built: ' <<<"$out") || { echo "no forms line" >&2; exit 1; }
made=$(sed -E 's/^forms built: [0-9]+ of ([0-9]+).*/\1/' <<<"$line")
[ "$made" -ge 20 ] || { echo "only $made forms were made at start" >&2; exit 1; }
grep -q '^forms built: 0 of ' <<<"$line" || { echo "built at start: $line" >&2; exit 1; }
