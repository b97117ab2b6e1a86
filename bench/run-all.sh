#!/bin/sh
# Runs every benchmark and prints one table: the work, its rows, the time
# measured (wall-clock and processor), the limit it is compared with and
# that limit's time, their ratio, the aim and whether it holds. Every figure
# is the median of RUNS runs (default 5). Prints the machine's load before
# and after: on a busy machine the processor times are the steadier ones.
#
#   bench/run-all.sh [BUILD_DIR]        (default: build)
#
# Needs the benchmarks built (cmake --build build --target bench_browse
# bench_module bench_import bench_matrix trenova), isql-fb, and for the
# start-up xvfb-run, openbox and xdotool.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
lines=$work/table

echo "load before: $(uptime)"
run() {
    name=$1
    shift
    echo "running $name ..." >&2
    if ! "$@" > "$work/$name.out" 2> "$work/$name.err"; then
        echo "$name failed:" >&2
        cat "$work/$name.err" >&2
        return 1
    fi
    grep '^TABLE|' "$work/$name.out" >> "$lines" || true
}
run browse "$build/bin/bench_browse" 100000 "$runs"
run module "$build/bin/bench_module" 100000 "$runs"
run import "$build/bin/bench_import" 10000 "$runs"
BENCH_KEEP_DIR=$work run matrix "$build/bin/bench_matrix" 10000 "$runs"

# The engine's own time for the matrix's statements: isql-fb's elapsed and
# processor time of each (its rows read and dropped), summed; the median of
# the runs.
for profile in typical dense; do
    db=$work/matrix-$profile.fdb
    [ -f "$db" ] || continue
    { echo "SET STATS ON;"; cat "$work/matrix-statements.sql"; } > "$work/isql.sql"
    i=0
    while [ "$i" -lt "$runs" ]; do
        isql-fb -q -user SYSDBA -password masterkey "$db" -i "$work/isql.sql" 2>/dev/null \
            | awk '/^Elapsed time *=/ { split($0, a, "="); e += a[2] }
                   /^Cpu *=/ { split($0, a, "="); c += a[2] }
                   END { printf "%.1f %.1f\n", e * 1000, c * 1000 }' \
            >> "$work/isql-$profile"
        i=$((i + 1))
    done
    ms=$(cut -d' ' -f1 "$work/isql-$profile" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    cpu=$(cut -d' ' -f2 "$work/isql-$profile" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    rows=$(grep "^TABLE|training matrix, $profile" "$lines" | cut -d'|' -f3)
    echo "TABLE|training matrix, $profile: its statements in isql-fb|${rows:-0}|$ms|$cpu|ms||0|0|none|0" >> "$lines"
done

# From the start of the program to its login window, on a virtual display.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    echo "running start-up ..." >&2
    data=$work/start
    mkdir -p "$data/database" "$data/debug" "$data/include" "$data/download"
    TRENOVA_DATA_DIR=$data TRENOVA_CONFIG_FILE=$data/database.conf \
        "$build/bin/trenova" --create-database "$data/database/Trenova.fdb" --demo > /dev/null
    xvfb-run -a -s '-screen 0 1280x1024x24' sh -c "
        openbox > /dev/null 2>&1 &
        sleep 1
        i=0
        while [ \$i -lt $runs ]; do
            '$here/startup.sh' '$build/bin/trenova' '$data' || exit 1
            i=\$((i + 1))
        done" > "$work/startup"
    wall=$(cut -d' ' -f1 "$work/startup" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    cpu=$(cut -d' ' -f2 "$work/startup" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    echo "TABLE|start to the login window|0|$wall|$cpu|ms|the splash's hold|1000|0|value|1200" >> "$lines"
fi
echo "load after:  $(uptime)"
echo "medians of $runs runs; times wall-clock (processor) in ms"
echo

awk -F'|' '
function shown(v, unit) { return unit == "MB" ? sprintf("%.1f MB", v) : sprintf("%.1f", v) }
BEGIN {
    printf "%-50s %8s %20s  %-30s %20s %7s %9s %5s\n", "work", "rows", "measured", "limit", "limit time", "ratio",
           "aim", "holds"
}
{
    measured = shown($4, $6) ($5 > 0 ? sprintf(" (%.1f)", $5) : "")
    limit = $7 == "" ? "-" : $7
    limitTime = $7 == "" ? "-" : sprintf("%.1f", $8) ($9 > 0 ? sprintf(" (%.1f)", $9) : "")
    ratio = ($7 != "" && $8 > 0) ? sprintf("%.2f", $4 / $8) : "-"
    if ($10 == "ratio") {
        aim = sprintf("<= %.2fx", $11)
        holds = ($4 / $8 <= $11) ? "yes" : "no"
    } else if ($10 == "value") {
        aim = sprintf("<= %g %s", $11, $6)
        holds = ($4 <= $11) ? "yes" : "no"
    } else {
        aim = "-"
        holds = "-"
    }
    printf "%-50s %8s %20s  %-30s %20s %7s %9s %5s\n", $2, ($3 > 0 ? $3 : "-"), measured, limit, limitTime, ratio, aim,
           holds
}' "$lines"
