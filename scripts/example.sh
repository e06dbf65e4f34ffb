#!/usr/bin/env bash
# Builds the tool and runs its main job on the bundled example dataset.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
mkdir -p build-example
cmake -S . -B build-example -DCMAKE_BUILD_TYPE=Release -DORVANEL_TESTS=OFF -DORVANEL_BENCH=OFF -DORVANEL_GUI=OFF >build-example.configure.log 2>&1 \
  || { cat build-example.configure.log; exit 1; }
cmake --build build-example -j "$(nproc 2>/dev/null || echo 2)" --target orvanel
tool=$root/build-example/cli/orvanel
# Work on a copy, so that the example stays as shipped.
work=build-example/example
rm -rf "$work" && mkdir -p "$work" && cp -r examples/. "$work/"
cd "$work"

"$tool" --help
echo
"$tool" stats dataset.csv
echo
"$tool" info instances/j301_1.sm
echo
# Reset the copy of the dataset (bounds recomputed from the instance files,
# optima and record sets dropped; its statistics are printed), then upload
# the bundled results into it: the outcome and the performance report.
"$tool" reset dataset.csv
echo
"$tool" upload dataset.csv results.csv
