#!/usr/bin/env bash
# Starts the game's real window on a virtual display, keeps the frame after the menu shows as a
# picture, and checks that the picture is the menu.
# Usage: run_menu_screenshot.sh <tibbo_plim> <menu_screenshot_check> <work folder>
set -euo pipefail
program="$1"
checker="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/data"
shot="$work/menu.png"
cd "$(dirname "$program")"
# A save folder of its own: a saved "mute" or progress would change the picture.
XDG_DATA_HOME="$work/data" TIBBO_FRAMES=90 TIBBO_SCREENSHOT="$shot" \
  xvfb-run -a -s "-screen 0 1280x720x24" "$program"
test -s "$shot" || { echo "no screenshot was written"; exit 1; }
XDG_DATA_HOME="$work/data" "$checker" "$shot" "$(pwd)"
