#!/usr/bin/env bash
# Bounds in and out, end to end, on the PSPLIB j30 set: seeds a fresh
# dataset of its 480 instances with the published optima, proves a lower
# bound for every instance, audits the dataset and exports it.
#
#   examples/j30-bounds.sh [ORVANEL [DATA [WORK]]]
#
# ORVANEL: the command-line tool (default build/cli/orvanel); DATA: the
# public benchmark data (default ../shared/data beside the project); WORK:
# the folder to work in, emptied first (default build-example/j30).
# Stops at the first command that fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=$(realpath "${1:-$root/build/cli/orvanel}")
data=$(realpath "${2:-$root/../shared/data}")
work=${3:-$root/build-example/j30}
[ -f "$data/psplib-sm/j30-optimum.csv" ] || { echo "no PSPLIB j30 data in $data"; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"

# 1. A fresh dataset: one row per instance file (ID, file, no resource
#    file); the reset computes critical paths, trivial bounds, indicators.
{
  printf 'Title;PSPLIB j30\nDescription;The 480 single-mode instances of 30 activities\n'
  printf 'Number;480\nFormat;sm\nID;Ref1;Ref2;Ref3\n'
  id=0
  for parameter in $(seq 1 48); do
    for instance in $(seq 1 10); do
      id=$((id + 1))
      printf '%d;%s/psplib-sm/j30/j30%d_%d.sm;0;0\n' "$id" "$data" "$parameter" "$instance"
    done
  done
  printf '# Record sets:\n'
} >j30.csv
"$tool" reset j30.csv >reset.txt
echo "== dataset j30.csv: $id instances reset"

# 2. The published optima, turned into a results file and recorded (no
#    schedules come with a table: --no-solutions).
"$tool" import-table j30.csv "$data/psplib-sm/j30-optimum.csv" -o optima.csv \
  --author "R. Kolisch and A. Sprecher" --reference "PSPLIB: j30 optimal makespans" --date 1997
"$tool" upload j30.csv optima.csv --no-solutions >upload-optima.txt
echo "== optima recorded: $(grep -c '^[0-9]' optima.csv) results"

# 3. A lower bound for every instance, two at a time.  None may exceed the
#    recorded optimum: the upload would refuse it.
"$tool" bound j30.csv -o bounds.csv --jobs 2
"$tool" upload j30.csv bounds.csv >upload-bounds.txt
echo "== bounds uploaded: $(grep -v '^$' upload-bounds.txt | head -1)"

# 4. The audit: exit 0 only when the dataset holds no contradiction.
"$tool" audit j30.csv

# 5. The dataset for other programs.
"$tool" export j30.csv --json j30.json
"$tool" export j30.csv --csv j30-export.csv
echo "== done in $work"
