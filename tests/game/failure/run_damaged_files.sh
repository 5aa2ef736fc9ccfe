#!/usr/bin/env bash
# The program started on damaged files of its own, in its real window on a virtual display: it
# writes one "Error:" line naming the file, shows the same failure in a message box titled "Error"
# and, once the box is closed, exits with -1 (255). Unattended (TIBBO_FRAMES) it writes the line
# and exits without waiting on a box.
# Arguments: the program, the folder holding its assets/ and manifest/, a scratch folder.
set -euo pipefail
script=$(realpath "$0")

# Inside the X session: one run of the program in the current folder.
if [ "${1:-}" = "--inside" ]; then
  program=$2
  attended=$3
  : >stderr.txt
  if [ "$attended" = yes ]; then
    "$program" 2>stderr.txt &
  else
    TIBBO_FRAMES=100000 "$program" 2>stderr.txt &
  fi
  pid=$!
  box=""
  for _ in $(seq 1 600); do
    box=$(xwininfo -root -tree | awk '$2 == "\"Error\":" { print $1; exit }')
    [ -n "$box" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$box" ]; then
    echo "box shown" >outcome.txt
    # The box is up while the program waits on it: the player reads it, then closes it.
    kill -0 "$pid" 2>/dev/null || echo "the program did not wait on its box" >>outcome.txt
    xdotool key --window "$box" Return 2>/dev/null
  else
    echo "no box" >outcome.txt
  fi
  status=0
  wait "$pid" || status=$?
  echo "exit $status" >>outcome.txt
  exit 0
fi

program=$(realpath "$1")
game_dir=$(realpath "$2")
mkdir -p "$3"
work=$(realpath "$3")
for tool in xvfb-run xwininfo xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done

failures=0
fail() {
  echo "FAIL ($1): $2"
  failures=$((failures + 1))
}

# name | how the file is damaged | the file the message must name
run_case() {
  local name=$1 damage=$2 file=$3 attended=$4
  local dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$game_dir/assets" "$game_dir/manifest" "$dir/"
  (cd "$dir" && eval "$damage")
  (cd "$dir" && timeout 180 xvfb-run -a -s "-screen 0 1280x720x24" bash "$script" --inside "$program" "$attended") ||
    { fail "$name" "the run did not end"; return; }
  local lines
  lines=$(grep -c '^Error: ' "$dir/stderr.txt" || true)
  [ "$lines" = 1 ] || fail "$name" "$lines \"Error:\" lines, not one: $(cat "$dir/stderr.txt")"
  grep '^Error: ' "$dir/stderr.txt" | grep -qF "$file" || fail "$name" "the message does not name $file: $(grep '^Error: ' "$dir/stderr.txt")"
  if [ "$attended" = yes ]; then
    grep -qx "box shown" "$dir/outcome.txt" || fail "$name" "no message box: $(cat "$dir/stderr.txt")"
  else
    grep -qx "no box" "$dir/outcome.txt" || fail "$name" "an unattended run showed a box"
  fi
  grep -q "did not wait" "$dir/outcome.txt" && fail "$name" "the program ended while its box was up"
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
