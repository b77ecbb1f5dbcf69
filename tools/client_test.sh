#!/usr/bin/env bash
# Plays the start of the game the way a player does: the real window under a virtual X server,
# driven with real mouse and key events, from launch through the consent page, the settings
# (each switch, the rating), the skin screen and the first volley of stage 1, pausing with
# Escape, going home; then stage 1 again by keys alone (Tab and Enter to Play, the arrows, a
# prop's number key, Space, Escape and the pause screen's buttons back home), and quitting
# through the question Escape asks there.
#
#   tools/client_test.sh              # uses build/release/brickvolley
#   BIN=build/other/brickvolley tools/client_test.sh
#   KEEP=1 tools/client_test.sh       # keep the work folder (log, screenshots) afterwards
#
# Each step is confirmed by the diagnostic lines the game prints with --dev-log (a panel
# opening, a shot fired). Screenshots of the window are taken when xwd or import is present.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BIN:-$root/build/release/brickvolley}"
STEP_TIMEOUT="${STEP_TIMEOUT:-20}"   # seconds to wait for each step

for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "client-test: $tool is missing (run scripts/install-deps)" >&2; exit 1; }
done
[ -x "$BIN" ] || { echo "client-test: no game at $BIN (run make build)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/bv-client.XXXXXX")"
log="$work/game.log"
xvfb_pid=""
game_pid=""

cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2> /dev/null; then kill "$game_pid" 2> /dev/null || true; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2> /dev/null; then kill "$xvfb_pid" 2> /dev/null || true; fi
  wait 2> /dev/null || true
  if [ -n "${KEEP:-}" ]; then
    echo "client-test: kept $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

fail() {
  echo "client-test: FAIL: $*" >&2
  if [ -f "$log" ]; then
    echo "---- last lines of the game's log ----" >&2
    tail -n 40 "$log" >&2
  fi
  exit 1
}

step() { echo "client-test: $*"; }

# Waits until the game's log has a line matching the extended regular expression $1.
wait_for_log() {
  local pattern="$1" what="$2" waited=0
  while ! grep -Eq "$pattern" "$log" 2> /dev/null; do
    kill -0 "$game_pid" 2> /dev/null || fail "the game exited while waiting for: $what"
    [ "$waited" -ge $((STEP_TIMEOUT * 10)) ] && fail "no sign of: $what (after ${STEP_TIMEOUT}s)"
    sleep 0.1
    waited=$((waited + 1))
  done
}

shots=0
screenshot() {
  local file
  file="$work/$(printf '%02d' "$shots")-$1"
  shots=$((shots + 1))
  if command -v xwd > /dev/null; then
    xwd -silent -id "$window" -out "$file.xwd" 2> /dev/null && step "screenshot $file.xwd"
  elif command -v import > /dev/null && import -version 2> /dev/null | grep -q ImageMagick; then
    import -window "$window" "$file.png" 2> /dev/null && step "screenshot $file.png"
  fi
  return 0
}

# The window is 540x960 at half the 1080x1920 canvas: a canvas point (x, y) measured from the
# canvas centre, y upwards, is the window pixel (270 + x/2, 480 - y/2).
click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# --- virtual display ---------------------------------------------------------------------------
# Xvfb picks a free display itself and writes its number to the pipe.
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2> "$work/xvfb.log")
xvfb_pid=$!
display=""
read -r -t 10 display <&3 || true
[ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log" 2> /dev/null)"
export DISPLAY=":$display"
step "virtual display $DISPLAY"

# --- launch: loading screen, then home -----------------------------------------------------------
SDL_AUDIODRIVER=dummy "$BIN" --dev-log --data-dir "$work/data" --analytics-log "$work/events.jsonl" \
  > "$log" 2>&1 &
game_pid=$!
window="$(timeout "$STEP_TIMEOUT" xdotool search --sync --name "Brick Volley" | head -n 1)" ||
  fail "no window named Brick Volley"
[ -n "$window" ] || fail "no window named Brick Volley"
step "window $window"
xdotool windowfocus --sync "$window" 2> /dev/null || xdotool windowfocus "$window" || true

wait_for_log "PanelManager: open PanelPreload" "the loading screen"
step "loading screen open"
screenshot loading
wait_for_log "PanelManager: open PanelHome" "the home screen"
sleep 0.6   # the panel's show animation
step "home screen open"
screenshot home

# --- first start: the consent page over home; on to the choices, Save with the tick off ---------
wait_for_log "PanelManager: open PanelGDPR" "the consent page at the first start"
sleep 0.6
step "consent page open"
screenshot consent
click_at 270 680   # "Manage my choices" (canvas 0, -400)
sleep 0.3
screenshot consent-choices
click_at 270 857   # Save (canvas 0, -755)
wait_for_log "PanelManager: close PanelGDPR" "the consent page closing on Save"
step "consent saved"

# --- home Settings (canvas 320, -600): each switch, rate and submit, close ---------------------
click_at 430 780
wait_for_log "PanelManager: open PanelPopSetting" "the settings after Settings on the home screen"
sleep 0.6
step "settings open"
screenshot settings
click_at 145 290   # music (canvas -250, 380)
wait_for_log "Settings: music off" "music switched off"
click_at 270 290   # sound (canvas 0, 380)
wait_for_log "Settings: sound off" "sound switched off"
click_at 395 290   # vibration (canvas 250, 380)
wait_for_log "Settings: vibration off" "vibration switched off"
step "the three switches turned off"
click_at 270 425   # Rate Us (canvas 0, 110)
wait_for_log "PanelManager: open PanelPopRate" "the rating pop-up"
sleep 0.6
screenshot rate
click_at 270 575   # Submit with five stars (canvas 0, -190)
wait_for_log "NativeBridge: RateUs" "the store page after five stars"
wait_for_log "PanelManager: close PanelPopRate" "the rating pop-up closing"
step "rated five stars"
sleep 0.3
click_at 460 180   # close (canvas 380, 600)
wait_for_log "PanelManager: close PanelPopSetting" "the settings closing"
sleep 0.3
step "back on the home screen"

# --- home skins (canvas -320, -600) -> skin screen, its close (top-left) -> home ---------------
click_at 110 780
wait_for_log "PanelManager: open PanelSkin" "the skin screen after the skin button on the home screen"
sleep 0.6
step "skin screen open"
screenshot skins
click_at 48 38
wait_for_log "PanelManager: close PanelSkin" "the skin screen closing on its close button"
sleep 0.3
step "skin screen closed"

# --- home Play (canvas 0, -250) -> level preview -------------------------------------------------
click_at 270 605
wait_for_log "PanelManager: open PanelPreview" "the level preview after Play on the home screen"
sleep 0.6
step "level preview open"
screenshot preview

# --- preview Play (canvas 0, -700) -> level screen -----------------------------------------------
click_at 270 830
wait_for_log "PanelManager: open PanelGame" "the level screen after Play on the preview"
sleep 1.0   # the board comes in and the level starts
step "level screen open"
screenshot level

# --- aim: press on the board, drag up and to the right, release ----------------------------------
# The launcher sits at canvas (0, -515), window (270, 737); the aim is the finger's direction
# from it, and a release above it fires.
xdotool mousemove --window "$window" 270 600
sleep 0.15
xdotool mousedown 1
for y in 580 560 540 520 500 480 460 440; do
  xdotool mousemove --window "$window" $((270 + (600 - y) / 2)) "$y"
  sleep 0.05
done
sleep 0.2
screenshot aiming
xdotool mouseup 1
wait_for_log "\[GameController\] shot 1 " "the first volley after the release"
sleep 0.5
step "first volley fired"
screenshot volley

# --- Escape pauses the stage, Escape again resumes it --------------------------------------------
count_log() { grep -cF "$1" "$log" 2> /dev/null || true; }
# Waits until the game's log has more lines with the fixed text $1 than $2.
wait_for_more() {
  local text="$1" before="$2" what="$3" waited=0
  until [ "$(count_log "$text")" -gt "$before" ]; do
    kill -0 "$game_pid" 2> /dev/null || fail "the game exited while waiting for: $what"
    [ "$waited" -ge $((STEP_TIMEOUT * 10)) ] && fail "no sign of: $what (after ${STEP_TIMEOUT}s)"
    sleep 0.1
    waited=$((waited + 1))
  done
}
opened() { count_log "PanelManager: open $1"; }
# Waits until panel $1 has opened more than $2 times.
wait_for_open() { wait_for_more "PanelManager: open $1" "$2" "$3"; }
xdotool key --clearmodifiers Escape
wait_for_log "PanelManager: open PanelPause" "the pause screen after Escape in the stage"
sleep 0.6
step "Escape in the stage: pause screen open"
screenshot pause
xdotool key --clearmodifiers Escape
wait_for_log "PanelManager: back on PanelPause" "the pause screen answering Escape"
sleep 0.3
step "Escape on the pause screen: closed"
xdotool key --clearmodifiers Escape
wait_for_open PanelPause 1 "a second pause screen after Escape"
sleep 0.6

# --- pause Home (canvas 160, -340) -> home; Escape there asks before quitting --------------------
homes="$(opened PanelHome)"
click_at 350 650
wait_for_open PanelHome "$homes" "the home screen after Home on the pause screen"
sleep 0.6
step "Home on the pause screen: home screen open"

# --- the same by keys alone: Play by Enter, aim with the arrows, a prop by its number key, fire
# with Space, pause by Escape and home through the pause screen's buttons ----------------------
press() {
  xdotool key --clearmodifiers "$@"
  sleep 0.2
}
previews="$(opened PanelPreview)"
press Tab   # the focus comes to Play
screenshot home-focus
press Return
wait_for_open PanelPreview "$previews" "the level preview after Enter on the focused Play"
sleep 0.6
step "Tab and Enter on the home screen: level preview open"
games="$(opened PanelGame)"
press Return
wait_for_open PanelGame "$games" "the level screen after Enter on the preview's focused Play"
sleep 1.0
step "Enter on the preview: level screen open"
press Left Left Left Left Left Left
press shift+Right
screenshot key-aim
press 1
waited=0
until grep -q '"click_golden_aim"' "$work/events.jsonl" 2> /dev/null; do
  [ "$waited" -ge $((STEP_TIMEOUT * 10)) ] && fail "no sign of the golden aim after the key 1"
  sleep 0.1
  waited=$((waited + 1))
done
step "key 1: golden aim switched"
shots_before="$(count_log "[GameController] shot 1 ")"
press space
wait_for_more "[GameController] shot 1 " "$shots_before" "a volley after the arrows and Space"
sleep 0.3
# The keys start from the last volley's direction: six steps of 2 degrees left, a fine half
# degree back right.
turned="$(grep -F "[GameController] shot 1 " "$log" | tail -n 2 |
  sed -E 's/.* at (-?[0-9.]+) degrees.*/\1/' | paste -sd ' ' |
  awk '{ d = $2 - $1; print (d > 11.3 && d < 11.7) ? "yes" : "no: " $1 " then " $2 }')"
[ "$turned" = yes ] || fail "the arrows did not turn the aim by 11.5 degrees ($turned)"
step "arrows and Space: volley fired, the aim turned 11.5 degrees"
pauses="$(opened PanelPause)"
press Escape
wait_for_open PanelPause "$pauses" "the pause screen after Escape"
sleep 0.6
step "Escape: pause screen open, the focus on Play"
screenshot pause-focus
homes="$(opened PanelHome)"
press Tab     # Restart
press Right   # Home
press Return
wait_for_open PanelHome "$homes" "the home screen after Tab, Right and Enter on the pause screen"
sleep 0.6
step "Tab, Right and Enter on the pause screen: home screen open"
xdotool key --clearmodifiers Escape
wait_for_log "PanelManager: open PanelPopQuit" "the quit question after Escape on the home screen"
sleep 0.6
kill -0 "$game_pid" 2> /dev/null || fail "the game quit on Escape without asking"
step "Escape on the home screen: the game asks before quitting"
screenshot quit

# --- Yes (canvas 190, -180); the game must end by itself with status 0 ---------------------------
click_at 365 570
status=""
for _ in $(seq 1 $((STEP_TIMEOUT * 10))); do
  if ! kill -0 "$game_pid" 2> /dev/null; then
    set +e
    wait "$game_pid"
    status=$?
    set -e
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "the game did not quit after Yes"
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with status $status"
step "Yes on the quit question: the game quit, exit status 0"
echo "client-test: PASS"
