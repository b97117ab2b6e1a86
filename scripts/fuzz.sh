#!/usr/bin/env bash
# Fuzz every reader of outside files and typed values for a bounded time.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
# Installs clang and libFuzzer's runtime when missing (the Debian packages
# of trenova-dev.sh's fuzz list), builds the harnesses of fuzz/ with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/ (or
# $TRENOVA_FUZZ_BUILD_DIR), and runs each, one after the other, for SECONDS
# (default 60) or until $TRENOVA_FUZZ_RUNS inputs, whichever comes first.
# Inputs that reach new code are kept in build-fuzz/fuzz/corpus/NAME; a
# crash, a leak, a sanitizer report or an input taking more than a second
# is written to build-fuzz/fuzz/artifacts/NAME/. Prints one line a harness:
# executions, coverage (cov: edges, ft: features), crashes, slowest input.
# Exits 1 when any harness found something.
set -euo pipefail

seconds=${1:-60}
shift || true
top=$(cd "$(dirname "$0")/.." && pwd)

case $seconds in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS] [HARNESS...]" >&2; exit 2 ;;
esac

# The package list and installer of the development script.
# shellcheck source=trenova-dev.sh
. "$top/scripts/trenova-dev.sh"
packages+=("${fuzz_packages[@]}")
install_packages

# After the development script, which has a build folder of its own.
build=${TRENOVA_FUZZ_BUILD_DIR:-$top/build-fuzz}
runs=${TRENOVA_FUZZ_RUNS:--1}

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for dir in "$top"/fuzz/corpus/*/; do harnesses+=("$(basename "$dir")"); done
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$(command -v clang++)" -DTRENOVA_FUZZING=ON -DBUILD_TESTING=OFF \
  "${launcher[@]}" >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$build" --target "${targets[@]}" --parallel "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

found=0
# Crashes: crash-, leak-, timeout- and oom- files of libFuzzer; slow: inputs
# over a second (slow-unit-).
count() { find "$1" -type f -name "$2" | wc -l; }
printf '%-18s %12s %8s %8s %8s %6s %10s\n' harness executions cov ft crashes slow slowest_s
for h in "${harnesses[@]}"; do
  corpus=$build/fuzz/corpus/$h
  artifacts=$build/fuzz/artifacts/$h
  log=$build/fuzz/$h.log
  mkdir -p "$corpus" "$artifacts"
  dict=()
  [ -f "$top/fuzz/dict/$h.dict" ] && dict=(-dict="$top/fuzz/dict/$h.dict")
  before=$(( $(count "$artifacts" 'crash-*') + $(count "$artifacts" 'leak-*') + $(count "$artifacts" 'timeout-*') + $(count "$artifacts" 'oom-*') ))
  slow_before=$(count "$artifacts" 'slow-unit-*')
  # New inputs go to the first folder; the seeds of the project stay as they are.
  "$build/fuzz/fuzz_$h" "$corpus" "$top/fuzz/corpus/$h" "${dict[@]}" \
    -max_total_time="$seconds" -runs="$runs" -timeout=1 -rss_limit_mb=2048 -max_len=65536 \
    -report_slow_units=1 -print_final_stats=1 -artifact_prefix="$artifacts/" >"$log" 2>&1 || true
  after=$(( $(count "$artifacts" 'crash-*') + $(count "$artifacts" 'leak-*') + $(count "$artifacts" 'timeout-*') + $(count "$artifacts" 'oom-*') ))
  slow=$(( $(count "$artifacts" 'slow-unit-*') - slow_before ))
  execs=$(awk '/stat::number_of_executed_units:/ { print $2 }' "$log" | tail -n1)
  slowest=$(awk '/stat::slowest_unit_time_sec:/ { print $2 }' "$log" | tail -n1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | awk '{ print $2 }')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n1 | awk '{ print $2 }')
  crashes=$((after - before))
  [ $crashes -gt 0 ] && found=1
  [ $slow -gt 0 ] && found=1
  grep -q 'ERROR: \(AddressSanitizer\|LeakSanitizer\|libFuzzer\)\|runtime error:\|fuzz check failed' "$log" && found=1
  printf '%-18s %12s %8s %8s %8s %6s %10s\n' "$h" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$crashes" "$slow" "${slowest:-?}"
done
[ $found -eq 0 ] || echo "Findings: see $build/fuzz/artifacts/ and the logs $build/fuzz/*.log" >&2
exit $found
