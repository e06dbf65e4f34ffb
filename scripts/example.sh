#!/usr/bin/env bash
# Builds the tool and runs its main job on the bundled example dataset,
# then starts the desktop program on it when a display is available.
#   scripts/example.sh          both
#   scripts/example.sh --cli    the command-line job only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
mkdir -p build-example
cmake -S . -B build-example -DCMAKE_BUILD_TYPE=Release -DORVANEL_TESTS=OFF -DORVANEL_BENCH=OFF -DORVANEL_GUI=ON >build-example.configure.log 2>&1 \
  || { cat build-example.configure.log; exit 1; }
targets=(orvanel)
if [ "${1:-}" != --cli ] && [[ $(cmake --build build-example --target help) == *orvanel-gui* ]]; then
  targets+=(orvanel-gui)
fi
cmake --build build-example -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"
tool=$root/build-example/cli/orvanel
gui=$root/build-example/dataview/orvanel-gui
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
echo
# Check the result for contradictions, and write it for other programs.
"$tool" audit dataset.csv
"$tool" export dataset.csv --csv dataset-export.csv
# Publish it: a web page of its figures, classes, open instances and
# references, with the picture of every best known solution, and the same
# tables as Markdown (examples/report/ holds what this writes).
"$tool" report dataset.csv -o report --schedules --markdown report/report.md --force
echo "Open $work/report/index.html in a browser to see the report."

[ "${1:-}" = --cli ] && exit 0
echo
if [ ! -x "$gui" ]; then
  echo "The desktop program was not built (wxWidgets 3.2 not found)."
elif [ -n "${DISPLAY:-}" ]; then
  echo "Starting the desktop program on $work/dataset.csv (close its window to end)."
  "$gui" dataset.csv
else
  echo "No display: to see the desktop program on this example, run it where"
  echo "an X display is available, or in a virtual one:"
  echo "  cd $root/$work && xvfb-run -a $gui dataset.csv"
fi
