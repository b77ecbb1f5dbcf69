#!/usr/bin/env bash
# Runs every libFuzzer program of build/fuzz for FUZZ_SECONDS each (FUZZ_RUNS, when set, caps
# the inputs), seeded from the shipped assets and fuzz/seeds. An input that crashes, leaks or
# times out is written to fuzz/crashes/TARGET/, which `make test` replays; commit it with
# the mend. Prints each target's inputs run and coverage.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
runs="${FUZZ_RUNS:--1}"
only="${FUZZ_TARGETS:-level_reader table_reader layout_loader art_reader save_record remote_settings}"

seed() {  # seed TARGET FILES...: copies the files into the target's working corpus
  local dir="$build/corpus/$1"
  shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/$(echo "$f" | tr '/' '_')"; done
  return 0
}
cd "$root"
# System libraries' own leaks (fontconfig) are not ours, as in the tests.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
seed level_reader assets/Maps/*.txt
seed table_reader assets/Template/*.txt
seed layout_loader assets/layouts/*.json assets/effects/*.json assets/effects/*/*.json
seed art_reader assets/art/*.json
seed save_record fuzz/seeds/save_record/*
seed remote_settings fuzz/seeds/remote_settings/*

status=0
for t in $only; do
  mkdir -p "fuzz/crashes/$t" "$build/logs"
  log="$build/logs/$t.log"
  echo "== fuzz_$t: ${seconds} s"
  if ! "$build/fuzz/fuzz_$t" "$build/corpus/$t" -max_total_time="$seconds" -runs="$runs" \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="fuzz/crashes/$t/" >"$log" 2>&1; then
    status=1
    echo "fuzz_$t: FAILED (see $log and fuzz/crashes/$t/)"
  fi
  runs_done=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  cov=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -o 'cov: [0-9]* ft: [0-9]*' || true)
  echo "fuzz_$t: ${runs_done:-?} inputs, ${cov:-no coverage line}"
done
exit $status
