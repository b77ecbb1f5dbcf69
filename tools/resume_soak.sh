#!/usr/bin/env bash
# The bot plays stages FIRST to LAST (1 to 20) on one save folder, each stage killed with
# SIGKILL at the start of a random turn and started again. Each stage is first played straight
# through on a copy of the save (same save, same seed: the same play), which gives its turns
# and the fingerprint of every turn's saved start. Passes when every stage is still won, the
# resumed turn is the very entry that was saved when the game was killed, and every later turn
# starts as it did in the straight play (same rows, same earthquakes, same draws).
#
#   BIN=path/to/brickvolley  FIRST=1 LAST=20  SEED=1 (the bot's and the game's seed, and the
#   choice of turns)  KEEP=1 keeps the work folder
set -u
BIN=${BIN:-build/release/brickvolley}
FIRST=${FIRST:-1}
LAST=${LAST:-20}
SEED=${SEED:-1}
RANDOM=$SEED
work=$(mktemp -d)
if [[ -z ${KEEP:-} ]]; then trap 'rm -rf "$work"' EXIT; else echo "resume-soak: work folder $work"; fi
save=$work/save
mkdir -p "$save"
failures=0

# The "kept at the start of turn N[ (resumed)], digest D" lines of a log, as "N D".
turn_digests() {
  sed -n 's/.*kept at the start of turn \([0-9]*\)\( (resumed)\)\{0,1\}, digest \([0-9a-f]*\).*/\1 \3/p' "$1"
}

play() {  # stage data-dir log [extra args...]
  local stage=$1 dir=$2 log=$3
  shift 3
  exec_or_run "$BIN" --headless --autoplay --levels "$stage-$stage" --seed "$SEED" --data-dir "$dir" --dev-log \
    "$@" >"$log" 2>&1
}

# In the background the game must be the job itself (its pid is the one stopped and killed).
exec_or_run() {
  if [[ -n ${AS_JOB:-} ]]; then exec "$@"; else "$@"; fi
}

fail() {
  echo "resume-soak: stage $1: $2"
  failures=$((failures + 1))
}

for stage in $(seq "$FIRST" "$LAST"); do
  # The straight play, on a copy.
  rm -rf "$work/probe"
  cp -r "$save" "$work/probe"
  if ! play "$stage" "$work/probe" "$work/straight.log"; then
    fail "$stage" "not won when played straight through"
    continue
  fi
  turns=$(turn_digests "$work/straight.log" | wc -l)
  if ((turns == 0)); then
    # Won before its first turn began (the start booster can clear a stage): nothing to kill.
    play "$stage" "$save" "$work/played.log" || fail "$stage" "not won"
    echo "resume-soak: stage $stage: won before its first turn; played through"
    continue
  fi
  kill_at=$((1 + RANDOM % turns))

  # The play killed at the start of turn kill_at.
  AS_JOB=1 play "$stage" "$save" "$work/killed.log" --stop-at-turn "$kill_at" &
  pid=$!
  stopped=
  for _ in $(seq 600); do
    state=$(ps -o stat= -p "$pid" 2>/dev/null) || break
    if [[ $state == T* ]]; then stopped=1; break; fi
    sleep 0.05
  done
  if [[ -z $stopped ]]; then
    wait "$pid" 2>/dev/null
    fail "$stage" "did not reach the start of turn $kill_at (see the straight play's $turns turns)"
    continue
  fi
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  saved=$(turn_digests "$work/killed.log" | tail -1)

  # Started again on the same save folder: Continue, to the end.
  if ! play "$stage" "$save" "$work/resumed.log"; then
    fail "$stage" "not won after the resume (status $?)"
    tail -5 "$work/resumed.log"
    continue
  fi
  resumed=$(turn_digests "$work/resumed.log" | head -1)
  grep -q "resumed at the start of turn $kill_at" "$work/resumed.log" ||
    fail "$stage" "the game did not resume at turn $kill_at"
  [[ $resumed == "$saved" ]] || fail "$stage" "resumed $resumed, but $saved was saved"
  expected=$(turn_digests "$work/straight.log" | awk -v k="$kill_at" '$1 >= k')
  got=$(turn_digests "$work/resumed.log")
  if [[ $got == "$expected" ]]; then
    same="every later turn as in the straight play"
  else
    fail "$stage" "the turns after the resume differ from the straight play"
    same="later turns differ"
  fi
  echo "resume-soak: stage $stage: killed at the start of turn $kill_at of $turns, resumed" \
    "(${resumed#* }), won; $same"
done

if ((failures > 0)); then
  echo "resume-soak: FAIL ($failures)"
  exit 1
fi
echo "resume-soak: PASS (stages $FIRST-$LAST)"
