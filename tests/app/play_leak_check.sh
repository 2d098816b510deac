#!/bin/sh
# A sanitizer build's window run with the leak checker on: five frames offscreen, then the
# window closes and the process must exit 0 with nothing reported. The GL driver's own blocks
# are its own (it stays loaded to the end); a block of ours left behind fails this.
# Usage: play_leak_check.sh BRAINLANE
set -u
exe=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    "$exe" play --fixed-step --frames 5 --width 90 --height 160 --data-dir "$work/data" \
    >"$work/out" 2>"$work/err"
rc=$?
if [ $rc != 0 ] || grep -q Sanitizer "$work/err"; then
    echo "play under the leak checker exited $rc:"
    head -40 "$work/err"
    exit 1
fi
echo "play: 5 frames under the leak checker, exit 0, nothing reported"
