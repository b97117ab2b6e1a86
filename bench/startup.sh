#!/bin/sh
# Times the start of the program to its login window: from starting the
# process until the login window is mapped, wall-clock and the processor
# time the process used until then, in milliseconds. Needs an X display
# (run-all.sh provides one) and xdotool.
#
#   bench/startup.sh PROGRAM DATA_DIR
set -eu
program=$1
data=$2
start=$(date +%s%N)
TRENOVA_DATA_DIR=$data TRENOVA_CONFIG_FILE=$data/database.conf "$program" >/dev/null 2>&1 &
pid=$!
# The login window is the one titled exactly "Trenova"; the main window's
# title carries the version.
while ! xdotool search --onlyvisible --name '^Trenova$' >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the program ended before its login window appeared" >&2
        exit 1
    fi
    sleep 0.005
done
end=$(date +%s%N)
ticks=$(getconf CLK_TCK)
cpu=$(awk -v t="$ticks" '{ printf "%.0f", ($14 + $15) * 1000 / t }' "/proc/$pid/stat")
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "$(( (end - start) / 1000000 )) $cpu"
