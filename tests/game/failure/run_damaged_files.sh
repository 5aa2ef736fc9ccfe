#!/usr/bin/env bash
# The program started on damaged files of its own, in its real window on a virtual display: it
# writes one "Error:" line naming the file, shows the same failure in a message box titled "Error"
# and, once the box is closed, exits with -1 (255). Unattended (TIBBO_FRAMES) it writes the line
# and exits without waiting on a box.
# Arguments: the program, the folder holding its assets/ and manifest/, a scratch folder.
set -euo pipefail
program=$(realpath "$1")
game_dir=$(realpath "$2")
mkdir -p "$3"
work=$(realpath "$3")
for tool in Xvfb xwininfo xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done

# A virtual display of its own for each case, at a random high number: X servers starting at the
# same moment on one number (xvfb-run -a, -displayfd) can unlink each other's socket.
xvfb=""
start_display() {
  for _ in $(seq 1 20); do
    local number=$((RANDOM % 50000 + 1000))
    Xvfb ":$number" -screen 0 1280x720x24 -nolisten tcp 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 1 50); do
      if xwininfo -root -display ":$number" >/dev/null 2>&1; then
        export DISPLAY=":$number"
        return
      fi
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    stop_display
  done
  echo "no virtual display would start: $(cat "$work/xvfb.log")"
  exit 1
}
stop_display() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap stop_display EXIT

# One run of the program in the current folder: its standard error in stderr.txt, what was seen
# in outcome.txt ("box shown" or "no box", then "exit N").
run_once() {
  local attended=$1
  if [ "$attended" = yes ]; then
    "$program" 2>stderr.txt &
  else
    TIBBO_FRAMES=100000 "$program" 2>stderr.txt &
  fi
  local pid=$! box=""
  # A display lost meanwhile is not the program's failure: the case decides, after the run,
  # whether to run again, so a query of a display that went away ends nothing here.
  for _ in $(seq 1 1200); do
    box=$(xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Error\":" { print $1; exit }') || box=""
    [ -n "$box" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$box" ]; then
    echo "box shown" >outcome.txt
    # The box is up while the program waits on it: the player reads it, then closes it.
    kill -0 "$pid" 2>/dev/null || echo "the program did not wait on its box" >>outcome.txt
    xdotool key --window "$box" Return 2>/dev/null || true
  else
    echo "no box" >outcome.txt
  fi
  local status=0
  wait "$pid" || status=$?
  echo "exit $status" >>outcome.txt
}

failures=0
fail() {
  echo "FAIL ($1): $2"
  failures=$((failures + 1))
}

# name, how the file is damaged, the file the message must name, whether someone watches
run_case() {
  local name=$1 damage=$2 file=$3 attended=$4
  local dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$game_dir/assets" "$game_dir/manifest" "$dir/"
  (cd "$dir" && eval "$damage")
  for attempt in 1 2 3; do
    start_display
    (cd "$dir" && run_once "$attended")
    # A display lost during the run says nothing of the program, nor does a box that SDL's
    # forked drawing process failed to open once on a loaded machine (its reason stays in that
    # process): the case runs again on another display. A fault of the program fails every time.
    if kill -0 "$xvfb" 2>/dev/null && ! grep -q "no display is available\|message box could not be shown" "$dir/stderr.txt"; then
      stop_display
      break
    fi
    stop_display
    echo "$name: the display or its box was lost in attempt $attempt: $(grep -v ALSA "$dir/stderr.txt" | tail -n 1)"
  done
  local lines
  lines=$(grep -c '^Error: ' "$dir/stderr.txt" || true)
  [ "$lines" = 1 ] || fail "$name" "$lines \"Error:\" lines, not one: $(cat "$dir/stderr.txt")"
  grep '^Error: ' "$dir/stderr.txt" | grep -qF "$file" ||
    fail "$name" "the message does not name $file: $(grep '^Error: ' "$dir/stderr.txt")"
  if [ "$attended" = yes ]; then
    grep -qx "box shown" "$dir/outcome.txt" || fail "$name" "no message box: $(cat "$dir/stderr.txt")"
  else
    grep -qx "no box" "$dir/outcome.txt" || fail "$name" "an unattended run showed a box"
  fi
  if grep -q "did not wait" "$dir/outcome.txt"; then fail "$name" "the program ended while its box was up"; fi
  grep -qx "exit 255" "$dir/outcome.txt" || fail "$name" "$(grep exit "$dir/outcome.txt"), not 255"
  echo "$name: $(grep '^Error: ' "$dir/stderr.txt" | cut -c1-160)"
}

run_case manifest-missing 'rm manifest/default.json' manifest/default.json yes
run_case manifest-not-json 'echo "{ not json" >manifest/default.json' manifest/default.json yes
run_case manifest-number-out-of-range "echo '{\"assets\":[],\"x\":1e999}' >manifest/default.json" manifest/default.json yes
run_case picture-garbage 'echo "not a picture" >assets/images/bg_menu.jpg' assets/images/bg_menu.jpg yes
run_case font-garbage 'echo "not a font" >assets/fonts/PermanentMarker.ttf' assets/fonts/PermanentMarker.ttf yes
run_case unattended-manifest-missing 'rm manifest/default.json' manifest/default.json no
[ "$failures" = 0 ] || exit 1
echo "every damaged file was named, in a box when attended"
