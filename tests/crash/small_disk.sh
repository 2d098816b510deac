#!/bin/sh
# The game on a small disk: a 400 KiB tmpfs in a mount namespace of its own (so nothing is
# mounted for anyone else and nothing is left behind). 100 levels must all be stored, with exit
# 0; on a disk filled to the last block nothing can be saved, and sim must say so and exit 1.
# Skipped (77) where the machine allows no private mount.
# Usage: small_disk.sh BRAINLANE
set -u
exe=$1
if [ "${SMALL_DISK_INSIDE:-}" != 1 ]; then
    SMALL_DISK_INSIDE=1 unshare -rm sh -c 'mount -t tmpfs -o size=400k tmpfs /mnt 2>/dev/null || exit 77; exec sh "$0" "$1"' "$0" "$exe"
    rc=$?
    [ $rc = 77 ] && echo "small disk: no private tmpfs on this machine; skipped"
    exit $rc
fi

fail() { echo "small disk: $*"; exit 1; }
disk=/mnt

"$exe" sim --autopilot skilled --levels 100 --data-dir "$disk/game" >"$disk/out" 2>"$disk/err"
rc=$?
[ $rc = 0 ] || fail "100 levels on 400 KiB exited $rc: $(cat "$disk/err")"
[ -s "$disk/err" ] && fail "100 levels on 400 KiB said: $(cat "$disk/err")"
shown=$("$exe" prefs get --data-dir "$disk/game" DISPLAY_LVL_NUMBER) || fail "prefs get failed"
[ "$shown" = 101 ] || fail "100 levels played from level 1 stored level $shown, not 101"
used=$(du -sk "$disk/game" | cut -f1)
[ "$used" -le 128 ] || fail "the store's files take $used KiB"
echo "small disk: 100 levels on 400 KiB stored, ${used} KiB in the data folder"

# Every block taken: the run goes on, says once that nothing is saved, and exits 1.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
"$exe" sim --autopilot skilled --levels 2 --data-dir "$disk/game" >"$disk/out" 2>"$disk/err"
rc=$?
[ $rc = 1 ] || fail "a run that saved nothing exited $rc"
grep -q "progress is not being saved" "$disk/err" || fail "no line said progress was not saved: $(cat "$disk/err")"
grep -q "this run's progress was not saved" "$disk/err" || fail "the exit did not say why: $(cat "$disk/err")"
rm -f "$disk/filler"
shown=$("$exe" prefs get --data-dir "$disk/game" DISPLAY_LVL_NUMBER) || fail "prefs get failed"
[ "$shown" = 101 ] || fail "the full disk's run changed the stored level to $shown"
echo "small disk: a full disk's run exited 1 and said so"

# Full at the start, room back once the run has begun: its writes are kept and saved then.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
# The lines go outside the full disk, where they can be written.
err=$(mktemp)
"$exe" sim --autopilot skilled --levels 20 --data-dir "$disk/game" >/dev/null 2>"$err" &
pid=$!
while kill -0 $pid 2>/dev/null && ! grep -q "progress is not being saved" "$err"; do sleep 0.05; done
rm -f "$disk/filler"
wait $pid
rc=$?
said=$(cat "$err")
rm -f "$err"
[ $rc = 0 ] || fail "a run whose room came back exited $rc: $said"
[ "$(echo "$said" | grep -c "progress saved again")" = 1 ] || fail "not said once that saving resumed: $said"
shown=$("$exe" prefs get --data-dir "$disk/game" DISPLAY_LVL_NUMBER) || fail "prefs get failed"
[ "$shown" = 121 ] || fail "20 levels played once room came back stored level $shown, not 121"
echo "small disk: a run that started on a full disk saved once room came back"
