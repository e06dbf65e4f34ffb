#!/usr/bin/env bash
# The libFuzzer targets of the readers: one per instance load format
# (psplib patterson binpacking jobshop dimacs openshop boctor combined)
# and one for the satisfiability reader (sat).  Built with Debian's clang
# (clang-14, installed here when missing and run as root) in build-fuzz/,
# with AddressSanitizer and UndefinedBehaviorSanitizer; the model's rules
# are the oracle (tests/support/FuzzOracles.h).
#
#   scripts/fuzz.sh SECONDS [TARGET...]   build, then run each target for
#                                        SECONDS, one after the other
#   scripts/fuzz.sh build                 build only
#   scripts/fuzz.sh run SECONDS [TARGET...]
#                                        run only (the build must exist)
#
# Each target runs as one process (one job).  Seeds: the test fixtures,
# earlier findings (tests/engines/fuzz/TARGET) and a sample of
# ../shared/data; the corpus grows in build-fuzz/corpus/TARGET.  A finding
# stops its target and lands in build-fuzz/findings/TARGET; minimise it
# (./fuzz_TARGET -minimize_crash=1 -runs=10000 FILE), fix the reader and
# keep the small file in tests/engines/fuzz/TARGET, where the test command
# replays it.  The summary (executions, coverage, findings per target) is
# printed and kept in build-fuzz/summary.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$root/build-fuzz
data=$(realpath -m "$root/../shared/data")
all_targets=(psplib patterson binpacking jobshop dimacs openshop boctor combined sat)

install_clang() {
  local packages=(clang-14 libclang-rt-14-dev) missing=() p
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then missing+=("$p"); fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages (install them as root): ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_targets() {
  install_clang
  bash scripts/deps.sh
  if command -v ccache >/dev/null 2>&1; then export CMAKE_CXX_COMPILER_LAUNCHER=ccache; fi
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANEL_FUZZ=ON \
    -DORVANEL_TESTS=OFF -DORVANEL_BENCH=OFF -DORVANEL_GUI=OFF >"$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; return 1; }
  local t names=()
  for t in "${all_targets[@]}"; do names+=(--target "fuzz_$t"); done
  cmake --build "$build" -j "${JOBS:-2}" "${names[@]}"
}

# The seed files of a target, one path per line: fixtures, earlier
# findings and the first files of each public folder of its layout.
seeds() {
  local fixtures=$root/tests/engines/rcpsp/fixtures sample=${SAMPLE:-12}
  list() { find "$@" -maxdepth 1 -type f 2>/dev/null | sort | head -n "$sample"; }
  case $1 in
    psplib) ls "$fixtures"/*.sm "$fixtures"/*.mm; list "$data/psplib-sm/j30"; list "$data/psplib-sm/j120" -name '*.sm'
            list "$data/psplib-mm/j10"; list "$data/mmlib100" ;;
    patterson) ls "$fixtures"/*.rcp; list "$data/patterson" -name '*.rcp' ;;
    binpacking) ls "$fixtures"/*.bpp; list "$data/binpacking" ;;
    jobshop) ls "$fixtures"/*.jss; list "$data/jobshop/la" -name '*.jss'; list "$data/jobshop/ft" -name '*.jss' ;;
    dimacs) ls "$fixtures"/*.col; list "$data/dimacs" ;;
    openshop) ls "$fixtures"/two_by_two*.txt; list "$data/openshop" ;;
    boctor) ls "$fixtures"/*.prb ;;
    combined) ls "$fixtures"/*.rcs ;;
    sat) ls "$root"/tests/engines/sat/fixtures/* ;;
  esac
  [ -d "$fixtures/malformed" ] && find "$fixtures/malformed" -type f -name "*.$(extension "$1")" | sort
  [ -d "$root/tests/engines/fuzz/$1" ] && find "$root/tests/engines/fuzz/$1" -type f | sort
  return 0
}

extension() {
  case $1 in
    psplib) echo sm ;; patterson) echo rcp ;; binpacking) echo bpp ;; jobshop) echo jss ;; dimacs) echo col ;;
    openshop) echo os ;; boctor) echo prb ;; combined) echo rcs ;; sat) echo cnf ;;
  esac
}

run_targets() {
  local seconds=$1; shift
  local targets=("$@") t
  [ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
  mkdir -p "$build/logs"
  for t in "${targets[@]}"; do
    local binary=$build/fuzz/fuzz_$t corpus=$build/corpus/$t seed=$build/seeds/$t findings=$build/findings/$t
    [ -x "$binary" ] || { echo "no $binary: run scripts/fuzz.sh build first" >&2; return 1; }
    mkdir -p "$corpus" "$findings"
    rm -rf "$seed"
    mkdir -p "$seed"
    seeds "$t" | while read -r f; do cp "$f" "$seed/$(echo "$f" | md5sum | cut -c1-12)"; done
    echo "== $t: $seconds s"
    # One process, one job; a finding stops the target.
    (cd "$build/logs" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "$seed" >"$build/logs/$t.log" 2>&1) || true
    local done_line executions coverage features found
    done_line=$(grep -E '^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED)' "$build/logs/$t.log" | tail -1 || true)
    executions=$(grep -m1 'stat::number_of_executed_units' "$build/logs/$t.log" | awk '{ print $2 }' || true)
    coverage=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
    features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
    # Slow units are noted by libFuzzer on a busy machine; findings are
    # crashes (a broken property aborts), leaks, timeouts and memory blow-ups.
    found=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    printf '%-10s executions %s, coverage %s edges (%s features), corpus %s files, findings %s\n' "$t" \
      "${executions:-?}" "${coverage:-?}" "${features:-?}" "$(find "$corpus" -type f | wc -l)" "$found" \
      | tee -a "$build/summary.txt"
    if [ "$found" -gt 0 ]; then grep -m3 -E 'ERROR|format [0-9]+:|sat:' "$build/logs/$t.log" || true; fi
  done
}

case ${1:-} in
  build) build_targets ;;
  run) shift; run_targets "${1:?usage: fuzz.sh run SECONDS [TARGET...]}" "${@:2}" ;;
  ''|-h|--help) sed -n '2,26p' "$0"; exit 2 ;;
  *) build_targets; run_targets "$@" ;;
esac
