#!/usr/bin/env bash
# The desktop program on a virtual X display. First on the portrait device: the main menu, the
# preferences, where "Landscape (90°)" is chosen and kept, the window made wider and taller
# from outside (as a maximise would), "New game", Start, then the window's close button. Then
# the next start, landscape by those preferences, its window too made another size from
# outside, on to the map (a press in the bar above the picture leaving the turn's message
# open), where the right arrow scrolls it right; and a start with the system's
# display turned (--orientation 1): a desktop player turns no monitor, so each shows a
# landscape window, upright, whose clicks land on what they point at, at any size of the
# window: the picture as large as it fits, its shape kept, black bars beside it. Each
# headless shot must be the screen it is named for, told from the windows listed beside it,
# and each screen in the window that shot with each pixel repeated by the window's scale
# (the landscape ones: the headless program's shots of a landscape device); each run must end
# with 0 and print nothing on standard error. Exit code 77 (skipped) when the X tools are
# not installed.
#
#   DesktopCheck.sh BIN_DIR OUT_DIR CLOSE_WINDOW_PROGRAM
#
# The shots stay in OUT_DIR: the window's as NAME.png, the headless program's as
# headless-NAME.png, what the window should show as expected-NAME.png.
set -uo pipefail
bin=$1 out=$2 closer=$3
for tool in Xvfb xdotool import compare convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (bash scripts/test installs it)"
    exit 77
  fi
done

xvfb="" prog="" headless="" headless_land=""
fail() {
  echo "FAIL: $*"
  exit 1
}
# Running, not ended and waiting to be reaped.
alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) && [[ $stat != *") Z "* ]]
}
cleanup() {
  for pid in "$prog" "$headless" "$headless_land"; do
    [ -n "$pid" ] && alive "$pid" && kill "$pid" 2>/dev/null
  done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  return 0
}
trap cleanup EXIT

rm -rf "$out"
for dir in data headless-data land-headless-data turned-data; do
  mkdir -p "$out/$dir" && cp "$bin"/Data/*.pak "$out/$dir/" || fail "no packs in $bin/Data for $out/$dir"
done

# Taps in device pixels. Portrait: the menu's New game and Preferences, the right arrow of
# the screen orientation, the preferences' Ok, the notice (a tap anywhere closes it), the new
# game's Start. Landscape: New game, Start, the player's Ok and the turn's message (a tap
# anywhere closes it).
new_game="120 118" prefs="120 262" next_mode="200 110" prefs_ok="56 297" notice="120 160" start="180 300"
land_new_game="160 72" land_start="260 217" land_player_ok="265 217" land_message="160 120"

# The same roads in the headless program; its shots are what the window must show.
{
  echo "frames 5"
  echo "shot $out/headless-menu.png"
  echo "tap $prefs"
  echo "frames 10"
  echo "shot $out/headless-prefs.png"
  echo "tap $next_mode"
  echo "frames 5"
  echo "shot $out/headless-landscape.png"
  echo "tap $prefs_ok"
  echo "frames 10"
  echo "shot $out/headless-notice.png"
  echo "tap $notice"
  echo "frames 10"
  echo "shot $out/headless-menu-again.png"
  echo "tap $new_game"
  echo "frames 10"
  echo "shot $out/headless-newgame.png"
  echo "tap $start"
  echo "frames 10"
  echo "shot $out/headless-player.png"
} >"$out/headless-script.txt"
{
  echo "frames 5"
  echo "shot $out/headless-land-menu.png"
  echo "tap $land_new_game"
  echo "frames 10"
  echo "shot $out/headless-land-newgame.png"
  echo "tap $land_start"
  echo "frames 10"
  echo "shot $out/headless-land-player.png"
  echo "tap $land_player_ok"
  echo "frames 30"
  echo "shot $out/headless-land-message.png"
  echo "tap $land_message"
  echo "frames 30"
  echo "shot $out/headless-land-map.png"
  echo "key right"
  echo "frames 10"
  echo "shot $out/headless-land-map-right.png"
} >"$out/headless-land-script.txt"
# Meanwhile the display and the desktop program start.
"$bin/tarnvale-headless" --data "$out/headless-data" --check-repaint-frames --script "$out/headless-script.txt" \
  >"$out/headless-stdout.txt" 2>&1 &
headless=$!
"$bin/tarnvale-headless" --data "$out/land-headless-data" --screen 320x240 --check-repaint-frames \
  --script "$out/headless-land-script.txt" >"$out/headless-land-stdout.txt" 2>&1 &
headless_land=$!

# A display of its own: tests run side by side.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display.txt" >"$out/xvfb.txt" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$out/display.txt" ] && break
  alive "$xvfb" || fail "Xvfb did not start: $(cat "$out/xvfb.txt")"
  sleep 0.1
done
[ -s "$out/display.txt" ] || fail "Xvfb gave no display"
export DISPLAY=":$(head -n1 "$out/display.txt")"
# No sound device on a virtual display: SDL's silent driver, asked for by name.
export SDL_AUDIODRIVER=dummy

# The picture's place in the window (device pixels at `scale`, from (pic_x, pic_y) of the
# window) as the program must lay it at the window's present size: as large as the window holds
# it with its shape kept, centred. Only sizes that hold it at a whole scale are checked here.
place() {
  local fit_w fit_h
  if [ $((device_h * WIDTH / device_w)) -le "$HEIGHT" ]; then
    fit_w=$WIDTH fit_h=$((device_h * WIDTH / device_w))
  else
    fit_w=$((device_w * HEIGHT / device_h)) fit_h=$HEIGHT
  fi
  scale=$((fit_w / device_w))
  [ "$scale" -ge 1 ] && [ "$fit_w" -eq $((device_w * scale)) ] && [ "$fit_h" -eq $((device_h * scale)) ] ||
    fail "$run: a ${WIDTH}x${HEIGHT} window holds the ${device_w}x${device_h} screen at no whole scale"
  pic_x=$(((WIDTH - fit_w) / 2)) pic_y=$(((HEIGHT - fit_h) / 2))
}
# launch RUN DEVICE_W DEVICE_H ARGS...: the desktop program with ARGS, its standard streams as
# RUN-stdout.txt and RUN-stderr.txt; its window must show a DEVICE_W by DEVICE_H screen upright
# at a whole scale.
launch() {
  run=$1 device_w=$2 device_h=$3
  shift 3
  "$bin/tarnvale" "$@" >"$out/$run-stdout.txt" 2>"$out/$run-stderr.txt" &
  prog=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$prog" 2>/dev/null | head -n1)
  [ -n "$window" ] || fail "$run: no window appeared; standard error: $(cat "$out/$run-stderr.txt")"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  scale=$((WIDTH / device_w)) pic_x=0 pic_y=0
  [ "$scale" -ge 1 ] && [ "$WIDTH" -eq $((device_w * scale)) ] && [ "$HEIGHT" -eq $((device_h * scale)) ] ||
    fail "$run: the window is ${WIDTH}x${HEIGHT}, not ${device_w}x${device_h} at a whole scale"
  echo "$run: window $window at $X,$Y, ${WIDTH}x${HEIGHT}, scale $scale"
}
# Makes the window W by H from outside, as a window manager would, at the display's top left
# so that all of it is shot.
resize() {
  xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" "$1" "$2" ||
    fail "$run: could not make the window $1x$2"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ] || fail "$run: the window is ${WIDTH}x${HEIGHT}, not $1x$2"
  place
  echo "$run: window made ${WIDTH}x${HEIGHT} at $X,$Y: the screen at scale $scale from $pic_x,$pic_y"
}
# Closes the window as its close button does: the program must end with 0 and a clean
# standard error.
finish() {
  "$closer" "$window" || fail "$run: could not ask the window to close"
  for _ in $(seq 100); do
    alive "$prog" || break
    sleep 0.1
  done
  alive "$prog" && fail "$run: the program did not end after its window was closed"
  wait "$prog"
  local code=$?
  prog=""
  [ "$code" -eq 0 ] || fail "$run: exit code $code; standard error: $(cat "$out/$run-stderr.txt")"
  [ -s "$out/$run-stderr.txt" ] && fail "$run: the program wrote to standard error: $(cat "$out/$run-stderr.txt")"
  return 0
}

grab() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 >/dev/null; } # pixels that differ
# A tap at a device pixel: the middle of its square in the window.
tap() {
  xdotool mousemove --sync $((X + pic_x + $1 * scale + scale / 2)) $((Y + pic_y + $2 * scale + scale / 2)) click 1
}
# Waits up to SECONDS until the window shows the headless program's shot NAME with each
# pixel repeated by the scale, black bars where it does not fill the window, and keeps what
# it showed as SHOWN.png (NAME.png when not given). From device row FROM down only, where
# given: above it something blinks.
expect() {
  local name=$1 until=$((SECONDS + $2)) from=${3:-0} shown=${4:-$1} ae=""
  local top=$((pic_y + from * scale))
  local area="${WIDTH}x$((HEIGHT - top))+0+$top"
  convert -size "${WIDTH}x${HEIGHT}" xc:black \( "$out/headless-$name.png" -filter point -resize "$((scale * 100))%" \) \
    -geometry "+$pic_x+$pic_y" -composite "$out/expected-$name.png"
  convert "$out/expected-$name.png" -crop "$area" +repage "$out/expected-$name-area.png"
  while :; do
    grab "$out/$shown.png"
    convert "$out/$shown.png" -crop "$area" +repage "$out/$shown-area.png"
    ae=$(differing "$out/expected-$name-area.png" "$out/$shown-area.png")
    [ "$ae" = 0 ] && return 0
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.2
  done
  compare "$out/expected-$name.png" "$out/$shown.png" "$out/$shown-diff.png" 2>/dev/null
  fail "$shown: the window differs from the headless program's shot in $ae pixels ($shown-diff.png)"
}
# Whether the window of description path PATH is on top in a shot's listing (LISTING.txt
# beside it): it and each window holding it the first shown child of its parent. Unlike the
# tests' ShownWindows::OnTop it does not pass over a screen's side panels, so it answers only
# for a window with no side panel listed before it, as in the shots here.
on_top() {
  awk -v want="$2" 'NR > 1 {
      match($0, /^ */)
      if (RLENGTH / 2 != NR - 1) exit
      if ($2 == want) { found = 1; exit }
    }
    END { exit !found }' "$1"
}
shows() {
  on_top "$out/headless-$1.txt" "$2" ||
    fail "$1: the headless program's shot is not $2 on top; it shows:
$(cat "$out/headless-$1.txt")"
}

wait "$headless" || fail "the headless program failed: $(cat "$out/headless-stdout.txt")"
headless=""
wait "$headless_land" || fail "the headless program failed in landscape: $(cat "$out/headless-land-stdout.txt")"
headless_land=""
shows menu /Main/MainMenu
shows prefs /Map/MapWnd/GamePrefsWnd
grep -aq 'ScrModes "Landscape' "$out/headless-landscape.txt" ||
  fail "landscape: the preferences do not show a landscape orientation chosen: $(cat "$out/headless-landscape.txt")"
grep -aq "^ *CMessageWnd" "$out/headless-notice.txt" ||
  fail "notice: no restart notice: $(cat "$out/headless-notice.txt")"
shows menu-again /Main/MainMenu
shows newgame /Map/NewGameWnd
shows player /Map/MapWnd/CustPlrWnd
shows land-menu /Main/MainMenu
shows land-newgame /Map/NewGameWnd
shows land-player /Map/MapWnd/CustPlrWnd
grep -aq '^ *CMessageWnd .*"Player 1"' "$out/headless-land-message.txt" ||
  fail "land-message: no message of the first turn: $(cat "$out/headless-land-message.txt")"
shows land-map /Map/MapWnd
shows land-map-right /Map/MapWnd
# The right arrow scrolls the map right: its origin moves left, not up or down.
origin() { grep -ao 'CMapView \[origin ([-0-9]*, [-0-9]*)' "$out/headless-$1.txt" | grep -o '[-0-9]*, [-0-9]*'; }
read -r map_x map_y < <(origin land-map | tr -d ,)
read -r right_x right_y < <(origin land-map-right | tr -d ,)
[ -n "$map_x" ] && [ -n "$right_x" ] && [ "$right_x" -lt "$map_x" ] && [ "$right_y" -eq "$map_y" ] ||
  fail "land-map-right: the right arrow did not scroll the map right: origin ($map_x, $map_y), then ($right_x, $right_y)"

# The portrait device, where the player picks landscape for the next start.
launch portrait 240 320 --data "$out/data"
expect menu 30
tap $prefs
expect prefs 15
tap $next_mode
expect landscape 15
tap $prefs_ok
expect notice 15
tap $notice
expect menu-again 15
# Wider and taller: the screen at scale 3 between bars left and right, the clicks with it.
resize 800 960
expect menu-again 15 0 resized-menu
tap $new_game
expect newgame 15
tap $start
expect player 15 120 # the start province on the map blinks
finish
[ -s "$out/data/trvprefs.sav" ] || fail "the preferences were not stored"

# The next start: landscape, upright, the clicks on its controls.
launch landscape 320 240 --data "$out/data"
expect land-menu 30
# A square window: the landscape screen at scale 3 between bars above and below.
resize 960 960
expect land-menu 15 0 resized-land-menu
tap $land_new_game
expect land-newgame 15
tap $land_start
expect land-player 15 125 # the map blinks
tap $land_player_ok
expect land-message 15
# A press in the bar above the picture touches no screen: the message, which any tap on the
# screen closes, stays.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + pic_y / 2)) click 1
sleep 1
expect land-message 1 0 land-message-bar
tap $land_message
expect land-map 15
# The arrow the desktop player presses points the picture's way, whichever way the program
# lays the picture on the panel.
xdotool key --window "$window" Right
expect land-map-right 15
finish

# The system's display turned a quarter: the game lays out for 320x240 and shows upright too.
launch turned 320 240 --data "$out/turned-data" --orientation 1
expect land-menu 30 0 turned-menu
tap $land_new_game
expect land-newgame 15 0 turned-newgame
finish

echo "ok: portrait, landscape and turned runs, windows resized from outside, shot in $out"
exit 0
