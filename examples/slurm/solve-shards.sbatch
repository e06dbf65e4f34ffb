#!/bin/bash
# One shard of a dataset per task of a Slurm job array: the task with
# array index K of an array 1-N runs
#   orvanel solve DATASET --shard K/N   (a schedule per instance)
#   orvanel bound DATASET --shard K/N   (a lower bound per instance)
# into OUTDIR, then uploads both results files into DATASET.  Uploads of
# several tasks wait for each other (the dataset's lock), so the tasks
# may end in any order.
#
#   sbatch --array=1-N solve-shards.sbatch DATASET [SECONDS] [OUTDIR]
#
# SECONDS: CPU seconds per instance for each command (default 1); OUTDIR:
# where the shard files go (default: DATASET's folder/shards).  The
# environment variable ORVANEL names the orvanel program (default: the
# one on the PATH).  See README.md beside this script.
#SBATCH --job-name=orvanel-solve
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=orvanel-solve-%A_%a.out
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: sbatch --array=1-N $0 DATASET [SECONDS] [OUTDIR]" >&2
  exit 2
fi
dataset=$1
seconds=${2:-1}
out=${3:-$(dirname "$dataset")/shards}
orvanel=${ORVANEL:-orvanel}
k=${SLURM_ARRAY_TASK_ID:-}
n=${SLURM_ARRAY_TASK_MAX:-}
if [ -z "$k" ] || [ -z "$n" ] || [ "${SLURM_ARRAY_TASK_MIN:-1}" != 1 ]; then
  echo "run it as a job array numbered from 1: sbatch --array=1-N $0 DATASET" >&2
  exit 2
fi
mkdir -p "$out" || exit 1

status=0
solve="$out/solve-$k-of-$n.csv"
bound="$out/bound-$k-of-$n.csv"
# Exit 1 of solve or bound may still leave a file (some instance without a
# schedule or bound, each named in the output): it is uploaded all the same.
"$orvanel" solve "$dataset" -o "$solve" --shard "$k/$n" --time-limit "$seconds" --force || status=1
"$orvanel" bound "$dataset" -o "$bound" --shard "$k/$n" --time-limit "$seconds" --force || status=1
for results in "$solve" "$bound"; do
  if [ -f "$results" ]; then
    "$orvanel" upload "$dataset" "$results" || status=1
  fi
done
exit $status
