#!/bin/bash
# scripts/layers on a small project: it passes while every include has its link, and fails, naming
# the include, once a library's header includes one of a library it does not link.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fixture=$root/tests/fixtures/layers
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake -S "$fixture" -B "$tmp/linked" >/dev/null
"$root/scripts/layers" "$tmp/linked" >"$tmp/linked.out" 2>&1 || { cat "$tmp/linked.out"; fail "linked includes rejected"; }
grep -q '^engine_high  *engine_low' "$tmp/linked.out" || { cat "$tmp/linked.out"; fail "links not listed"; }

cmake -S "$fixture" -B "$tmp/upward" -DQV_LAYERS_UPWARD=ON >/dev/null
if "$root/scripts/layers" "$tmp/upward" >"$tmp/upward.out" 2>&1; then
    cat "$tmp/upward.out"; fail "an include without a link passed"
fi
expected='include without a link: upward/Upward.h (engine_low) includes high/High.h (engine_high)'
grep -qxF "$expected" "$tmp/upward.out" || { cat "$tmp/upward.out"; fail "the include not named"; }
[ "$(grep -c '^include without a link' "$tmp/upward.out")" -eq 1 ] || { cat "$tmp/upward.out"; fail "more than the one include named"; }
echo "layers: passes on linked includes, fails on an unlinked one"
