#!/usr/bin/env bash
# Runs the command-line tool over every instance of the public data folder:
# info, info --simplify --bound-type 9, and convert to the three layouts
# with the PSPLIB and Patterson output read back.  Fails when a run
# crashes (exit code other than 0 or 1), prints a sanitizer report, or
# gives a root bound above a published optimum.
#
#   scripts/check-shared.sh ORVANEL [DATA_FOLDER] [PARALLEL_JOBS]
#
# Run it with the sanitizer build's binary to look for memory faults.
# READ_BACK=0 leaves out reading the converted files back (faster).
# TIME_LIMIT=SECONDS adds --time-limit to the bound run: the bound proved
# within that budget is then what must not exceed a published optimum.
set -uo pipefail
binary=$(realpath "${1:?usage: check-shared.sh ORVANEL [DATA_FOLDER] [JOBS]}")
root=$(cd "$(dirname "$0")/.." && pwd)
data=$(realpath "${2:-$root/../shared/data}")
jobs=${3:-$(nproc 2>/dev/null || echo 2)}
[ -d "$data" ] || { echo "no data folder at $data"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Published optima as "file optimum" lines; ranges lb..ub give ub, which
# the bound must not exceed either.
{
  for f in "$data"/psplib-sm/*-optimum.csv "$data"/patterson/optimum.csv "$data"/jobshop/*/optimum/optimum.csv; do
    [ -f "$f" ] && tail -n +2 "$f" | tr -d '\r' | awk -F, '{ n = split($2, v, "\\.\\."); print $1, v[n] }'
  done
  for f in "$data"/psplib-mm/*opt.mm; do
    [ -f "$f" ] || continue
    set_name=$(basename "$f" opt.mm)
    # Rows "parameter, instance, makespan, cpu"; 16384 marks no feasible schedule.
    awk -v s="$set_name" -F'[ \t,]+' '$2 ~ /^[0-9]+$/ && $3 ~ /^[0-9]+$/ && $4 ~ /^[0-9]+$/ && $4 != 16384 { print s $2 "_" $3 ".mm", $4 }' "$f"
  done
} >"$work/optima"

check_one() {
  local file=$1 binary=$2 work=$3
  local name tag out rc bound status=ok
  name=$(basename "$file")
  tag=$(echo "$file" | md5sum | cut -c1-12)
  local format=()
  case "$file" in
    */openshop/*) format=(--format openshop) ;;
    *.BPP) format=(--format binpacking) ;;
  esac
  run() {
    out=$("$@" 2>&1); rc=$?
    if [ $rc -gt 1 ] || grep -qE 'Sanitizer|runtime error' <<<"$out"; then
      status="FAIL($rc) $*"
      printf '%s\n' "$out" >"$work/fail-$tag.log"
    fi
  }
  run "$binary" info "$file" "${format[@]}"
  local loads=$rc
  local limit=() field=root_bound
  if [ -n "${TIME_LIMIT:-}" ]; then limit=(--time-limit "$TIME_LIMIT"); field=bound; fi
  run "$binary" info "$file" "${format[@]}" --simplify --bound-type 9 "${limit[@]}"
  bound=$(grep -m1 "^$field:" <<<"$out" | awk '{ print $2 }')
  local to ext
  for to in psplib patterson dimacs; do
    case $to in psplib) ext=sm ;; patterson) ext=rcp ;; dimacs) ext=col ;; esac
    run "$binary" convert "$file" "$work/$tag.$ext" --to "$to" "${format[@]/--format/--from}"
    if [ "$loads" -eq 0 ] && [ "$to" != dimacs ] && [ "${READ_BACK:-1}" != 0 ]; then
      run "$binary" info "$work/$tag.$ext"
      [ "$rc" -eq 0 ] || status="FAIL(read back $to)"
    fi
    rm -f "$work/$tag.$ext"
  done
  printf '%s\t%s\t%s\t%s\n' "$name" "$loads" "${bound:--}" "$status"
}
export -f check_one
export READ_BACK TIME_LIMIT

find "$data" -type f \( -name '*.sm' -o -name '*.mm' -o -name '*.rcp' -o -name '*.jss' \
  -o -name '*.BPP' -o -name '*.col' -o -path '*/openshop/*.txt' \) ! -name '*opt.mm' -print0 \
  | xargs -0 -P "$jobs" -I{} bash -c 'check_one "$1" "$2" "$3"' _ {} "$binary" "$work" >"$work/results"

awk 'NR == FNR { opt[$1] = $2; next }
     { files++ }
     $2 != 0 { unread++ }
     $4 != "ok" { bad++; print "failed: " $0 }
     ($1 in opt) && $3 != "-" && $3 + 0 > opt[$1] + 0 { bad++; print "bound above the optimum: " $0 " > " opt[$1] }
     ($1 in opt) && $3 != "-" { compared++ }
     END { printf "%d files, %d not readable (exit 1), %d bounds compared with a published optimum, %d failures\n", files, unread, compared, bad
           exit bad > 0 }' "$work/optima" FS='\t' "$work/results"
status=$?
for log in "$work"/fail-*.log; do [ -f "$log" ] && head -20 "$log"; done
exit $status
