#!/bin/bash
# The job array of examples/slurm on a real single-node Slurm cluster
# started here (munged, slurmctld and slurmd of Debian's packages, as
# root, all state in a scratch folder, ports of its own): the example
# dataset is solved and bounded in 3 shards and uploaded shard by shard,
# then compared with an unsharded run.  Exits 77 (skipped) with a line
# saying why when Slurm cannot start here.
#
#   slurm-array-test.sh ORVANEL_BINARY SOURCE_DIR
set -uo pipefail
orvanel=$1
source=$2

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  exit 1
}

[ "$(id -u)" -eq 0 ] || skip "the Slurm test starts the daemons as root (run the test command as root)"
for program in munged slurmctld slurmd sbatch sinfo squeue; do
  command -v "$program" >/dev/null 2>&1 || skip "no $program (Debian packages munge, slurmctld, slurmd, slurm-client; scripts/deps.sh installs them)"
done

work=$(mktemp -d /tmp/orvanel-slurm-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  sleep 0.5
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# munge, with a key and socket of its own.
mkdir -p "$work/munge" "$work/state" "$work/spool" "$work/log" "$work/jobs"
chmod 700 "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge/munge.key"
munged --force --socket="$work/munge/socket" --key-file="$work/munge/munge.key" \
  --pid-file="$work/munge/munged.pid" --log-file="$work/log/munged.log" --seed-file="$work/munge/seed" \
  || skip "munged does not start: $(tail -n 3 "$work/log/munged.log" 2>/dev/null)"
pids+=("$(cat "$work/munge/munged.pid" 2>/dev/null)")

host=$(hostname -s)
# Ports of its own (not Slurm's 6817/6818), so that a cluster already
# running on the machine is left alone.
base=$((20000 + $$ % 20000))
cat >"$work/slurm.conf" <<CONF
ClusterName=orvaneltest
SlurmctldHost=$host
SlurmctldPort=$base
SlurmdPort=$((base + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$work/munge/socket
CredType=cred/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
MpiDefault=none
SwitchType=switch/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
JobAcctGatherType=jobacct_gather/none
NodeName=$host CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf

slurmctld -D -c -f "$SLURM_CONF" >"$work/log/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" >"$work/log/slurmd.out" 2>&1 &
pids+=($!)

# The node idle within 30 seconds, or no cluster here.
ready=0
for _ in $(seq 1 60); do
  if sinfo -h -o %t 2>/dev/null | grep -q '^idle'; then
    ready=1
    break
  fi
  sleep 0.5
done
[ $ready -eq 1 ] || skip "Slurm does not start here: $(tail -n 2 "$work/log/slurmctld.log" "$work/log/slurmd.log" 2>/dev/null | tr '\n' ' ')"
echo "Slurm cluster up: $(sinfo -h -o '%P %D %t %c')"

# The example dataset twice: one for the shards, one for a plain run.
cp -r "$source/examples" "$work/sharded"
cp -r "$source/examples" "$work/plain"
"$orvanel" reset "$work/sharded/dataset.csv" >/dev/null || fail "reset"
"$orvanel" reset "$work/plain/dataset.csv" >/dev/null || fail "reset"

seconds=0.5
ORVANEL=$orvanel sbatch --wait --array=1-3 --chdir="$work/jobs" \
  "$source/examples/slurm/solve-shards.sbatch" "$work/sharded/dataset.csv" "$seconds" "$work/shards" \
  >"$work/sbatch.out" 2>&1 || { cat "$work/sbatch.out" "$work"/jobs/*.out 2>/dev/null; fail "the job array failed"; }
cat "$work"/jobs/*.out

"$orvanel" solve "$work/plain/dataset.csv" -o "$work/plain.csv" --time-limit "$seconds" >/dev/null || fail "unsharded solve"

# The shards' rows together are the unsharded rows (same instances; the
# same makespan wherever both proved it optimal).
rows() { awk 'FNR == 1 { on = 0 } on { print } /^ID;Type;Value;Time;Solution$/ { on = 1 }' "$@" | cut -d';' -f1-3 | sort -t';' -k1,1n; }
sharded_ids=$(rows "$work"/shards/solve-*-of-3.csv | cut -d';' -f1 | tr '\n' ' ')
plain_ids=$(rows "$work/plain.csv" | cut -d';' -f1 | tr '\n' ' ')
[ "$sharded_ids" = "$plain_ids" ] || fail "shards hold instances $sharded_ids, the unsharded run $plain_ids"
[ "$sharded_ids" = "1 2 3 4 5 6 " ] || fail "instances $sharded_ids, not 1 to 6"
for k in 1 2 3; do
  ids=$(rows "$work/shards/solve-$k-of-3.csv" | cut -d';' -f1 | tr '\n' ' ')
  [ "$ids" = "$k $((k + 3)) " ] || fail "shard $k holds instances $ids"
  [ -f "$work/shards/bound-$k-of-3.csv" ] || fail "no bound file of shard $k"
done
join -t';' <(rows "$work"/shards/solve-*-of-3.csv) <(rows "$work/plain.csv") |
  awk -F';' '$2 == "optimal" && $4 == "optimal" && $3 != $5 { bad = 1; print "instance " $1 ": " $3 " and " $5 } END { exit bad }' ||
  fail "optimal makespans differ"

# Every shard file was uploaded (six uploads: three solves, three bounds;
# a bound file may bring nothing new), and the dataset's upper bounds are
# the schedules' makespans.
uploads=$(cat "$work"/jobs/*.out | grep -c -E '^New results:|^Nothing changed since')
[ "$uploads" -eq 6 ] || fail "$uploads uploads, not 6"
"$orvanel" upload "$work/plain/dataset.csv" "$work/plain.csv" >/dev/null || fail "unsharded upload"
ub() { awk -F';' 'NF >= 13 && $1 ~ /^[1-9][0-9]*$/ && $2 ~ /\.sm$/ { print $1 ";" $8 }' "$1"; }
while IFS=';' read -r id value; do
  expected=$(rows "$work"/shards/solve-*-of-3.csv | awk -F';' -v id="$id" '$1 == id { print $3 }')
  [ "$value" = "$expected" ] || fail "instance $id: upper bound $value in the dataset, $expected in the shard files"
done < <(ub "$work/sharded/dataset.csv")
"$orvanel" audit "$work/sharded/dataset.csv" >/dev/null || fail "the audit of the sharded dataset found contradictions"
echo "PASSED: 3 shards on Slurm give the rows of the unsharded run, all uploaded"
