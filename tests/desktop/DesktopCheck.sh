#!/usr/bin/env bash
# The desktop program on a virtual X display: the main menu, "New game", Start, then the
# window's close button. Each headless shot must be the screen it is named for, told from the
# windows listed beside it, and each screen in the window that shot with each pixel repeated
# by the window's scale; the program must end with 0 and print nothing on standard error.
# Exit code 77 (skipped) when the X tools are not installed.
#
#   DesktopCheck.sh BIN_DIR OUT_DIR CLOSE_WINDOW_PROGRAM
#
# The shots stay in OUT_DIR: menu.png, newgame.png, player.png, and the expected-*.png.
set -uo pipefail
bin=$1 out=$2 closer=$3
for tool in Xvfb xdotool import compare convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (bash scripts/test installs it)"
    exit 77
  fi
done

xvfb="" prog=""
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
  [ -n "$prog" ] && alive "$prog" && kill "$prog" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  return 0
}
trap cleanup EXIT

rm -rf "$out"
mkdir -p "$out/data" "$out/headless-data" || fail "cannot make $out"
cp "$bin"/Data/*.pak "$out/data/" && cp "$bin"/Data/*.pak "$out/headless-data/" || fail "no packs in $bin/Data"

# The device screen, which the window shows at a whole scale, and the two buttons on it.
device_w=240 device_h=320
new_game="120 118" start="180 300"

# The same road in the headless program; its shots are what the window must show.
{
  echo "frames 5"
  echo "shot $out/headless-menu.png"
  echo "tap $new_game"
  echo "frames 10"
  echo "shot $out/headless-newgame.png"
  echo "tap $start"
  echo "frames 10"
  echo "shot $out/headless-player.png"
} >"$out/headless-script.txt"
# Meanwhile the display and the desktop program start.
"$bin/tarnvale-headless" --data "$out/headless-data" --check-repaint-frames --script "$out/headless-script.txt" \
  >"$out/headless-stdout.txt" 2>&1 &
headless=$!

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

"$bin/tarnvale" --data "$out/data" >"$out/stdout.txt" 2>"$out/stderr.txt" &
prog=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$prog" 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window appeared; standard error: $(cat "$out/stderr.txt")"
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / device_w))
[ "$scale" -ge 1 ] && [ "$WIDTH" -eq $((device_w * scale)) ] && [ "$HEIGHT" -eq $((device_h * scale)) ] ||
  fail "the window is ${WIDTH}x${HEIGHT}, not ${device_w}x${device_h} at a whole scale"
echo "window $window at $X,$Y, ${WIDTH}x${HEIGHT}, scale $scale"

grab() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 >/dev/null; } # pixels that differ
# A tap at a device pixel: the middle of its square in the window.
tap() {
  xdotool mousemove --sync $((X + $1 * scale + scale / 2)) $((Y + $2 * scale + scale / 2)) click 1
}
# Waits up to SECONDS until the window shows the headless program's shot NAME with each
# pixel repeated by the scale, and keeps what it showed as NAME.png. From device row FROM
# down only, where given: above it something blinks.
expect() {
  local name=$1 until=$((SECONDS + $2)) from=${3:-0} ae=""
  local area="${WIDTH}x$((HEIGHT - from * scale))+0+$((from * scale))"
  convert "$out/headless-$name.png" -filter point -resize "$((scale * 100))%" "$out/expected-$name.png"
  convert "$out/expected-$name.png" -crop "$area" +repage "$out/expected-$name-area.png"
  while :; do
    grab "$out/$name.png"
    convert "$out/$name.png" -crop "$area" +repage "$out/$name-area.png"
    ae=$(differing "$out/expected-$name-area.png" "$out/$name-area.png")
    [ "$ae" = 0 ] && return 0
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.2
  done
  compare "$out/expected-$name.png" "$out/$name.png" "$out/$name-diff.png" 2>/dev/null
  fail "$name: the window differs from the headless program's shot in $ae pixels ($name-diff.png)"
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
shows menu /Main/MainMenu
shows newgame /Map/NewGameWnd
shows player /Map/MapWnd/CustPlrWnd
expect menu 30
tap $new_game
expect newgame 15
tap $start
expect player 15 120 # the start province on the map blinks

"$closer" "$window" || fail "could not ask the window to close"
for _ in $(seq 100); do
  alive "$prog" || break
  sleep 0.1
done
alive "$prog" && fail "the program did not end after its window was closed"
wait "$prog"
code=$?
prog=""
[ "$code" -eq 0 ] || fail "exit code $code; standard error: $(cat "$out/stderr.txt")"
[ -s "$out/stderr.txt" ] && fail "the program wrote to standard error: $(cat "$out/stderr.txt")"
echo "ok: menu, new game and player windows shot in $out"
exit 0
