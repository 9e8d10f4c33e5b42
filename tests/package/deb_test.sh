#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package, unpacks it into a scratch root (the system is
# left alone), checks what it holds, validates it with appstreamcli,
# desktop-file-validate and lintian, and starts the unpacked program under an
# X server of its own: it must draw and keep the painting in the user's data
# folder, never beside itself.
#
#   deb_test.sh path/to/source path/to/package-build-folder
set -uo pipefail

source_dir=$(cd "$1" && pwd)
build=$2
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# --- The package and what it holds.
if ! package=$("$source_dir/packaging/build-deb.sh" "$build" 2 | tail -n 1) || [ ! -f "$package" ]; then
  echo "FAIL: the package did not build" >&2
  exit 1
fi

[ "$(dpkg-deb -f "$package" Package)" = quarvel ] || fail "package name is not quarvel"
# The version is written once, in CMakeLists.txt; the package, the manual page
# and the window's title carry it.
version=$(dpkg-deb -f "$package" Version)
title="Quarvel $version"
depends=$(dpkg-deb -f "$package" Depends)
for needed in libqt6widgets6 qt6-qpa-plugins libqt6printsupport6 qt6-image-formats-plugins libc6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
recommends=$(dpkg-deb -f "$package" Recommends)
recommended=(qt6-wayland)
for wanted in "${recommended[@]}"; do
  [[ $recommends == *"$wanted"* ]] || fail "Recommends lacks $wanted: $recommends"
done
# No field may point to a place that does not exist.
[ -z "$(dpkg-deb -f "$package" Homepage)" ] || fail "the package names a homepage"

root=$work/root
dpkg-deb -x "$package" "$root" || fail "dpkg-deb could not unpack the package"
[ "$(ls "$root")" = usr ] || fail "the package puts files outside /usr: $(ls "$root")"

share=$root/usr/share
[ -x "$root/usr/bin/quarvel" ] || fail "no executable /usr/bin/quarvel"
print_module=$root/usr/lib/quarvel/quarvel-print.so
[ -f "$print_module" ] || fail "no print module /usr/lib/quarvel/quarvel-print.so"
expected_files=(
  "$share/applications/quarvel.desktop"
  "$share/metainfo/io.github.quarvel.Quarvel.metainfo.xml"
  "$share/doc/quarvel/copyright"
  "$share/doc/quarvel/changelog.gz"
  "$share/man/man1/quarvel.1.gz"
)
for file in "${expected_files[@]}"; do
  [ -f "$file" ] || fail "missing ${file#"$root"}"
done
man_header=$(zcat "$share/man/man1/quarvel.1.gz" | grep -m 1 '^\.TH ')
[[ $man_header == *"\"$title\""* ]] || fail "the manual page does not name $title: $man_header"
icon_count=0
for icon in "$source_dir"/resources/icon-*.png; do
  size=${icon##*/icon-}
  size=${size%.png}
  cmp -s "$icon" "$share/icons/hicolor/${size}x$size/apps/quarvel.png" || fail "icon $size missing or wrong"
  icon_count=$((icon_count + 1))
done
[ "$icon_count" -gt 0 ] || fail "no icons found in resources/"
cmp -s "$source_dir/resources/icon.svg" "$share/icons/hicolor/scalable/apps/quarvel.svg" ||
  fail "scalable icon missing or wrong"
cmp -s "$source_dir/packaging/quarvel.desktop" "$share/applications/quarvel.desktop" ||
  fail "the launcher differs from packaging/quarvel.desktop"

# The licence, named where a user and a distribution look for it.
grep -q '^License: GPL-3+$' "$share/doc/quarvel/copyright" ||
  fail "the copyright file names no GPL-3+ licence"
zcat "$share/man/man1/quarvel.1.gz" | grep -q 'GPL-3.0-or-later' || fail "the manual page names no licence"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$share/metainfo/io.github.quarvel.Quarvel.metainfo.xml" || fail "the metainfo names no project licence"

# Nothing invented in what the package holds and says about itself.
dpkg-deb -e "$package" "$work/control"
zcat "$share/doc/quarvel/changelog.gz" >"$work/changelog"
zcat "$share/man/man1/quarvel.1.gz" >"$work/quarvel.1"
"$source_dir/tests/licence/nothing_invented_test.sh" "$work/control/control" "$work/changelog" \
  "$work/quarvel.1" "$share/applications/quarvel.desktop" "$share/doc/quarvel/copyright" \
  "$share/metainfo/io.github.quarvel.Quarvel.metainfo.xml" || fail "the package holds invented values"

# The hardening a package is expected to carry, in the program and its module:
# read-only relocations bound at start, the stack guard, and (the program)
# glibc's checked functions.
# (Each tool's whole output is read first: an early `grep -q` would end it with
# a broken pipe.)
for binary in "$root/usr/bin/quarvel" "$print_module"; do
  name=${binary#"$root"}
  headers=$(readelf -lW "$binary")
  dynamic=$(readelf -dW "$binary")
  imports=$(nm -D --undefined-only "$binary")
  grep -q GNU_RELRO <<<"$headers" || fail "$name has no read-only relocations"
  grep -q BIND_NOW <<<"$dynamic" || fail "$name is not bound at start"
  grep -q ' __stack_chk_fail' <<<"$imports" || fail "$name has no stack guard"
done
grep -q ' __[a-z0-9_]*_chk@' <<<"$(nm -D --undefined-only "$root/usr/bin/quarvel")" ||
  fail "the program calls none of glibc's checked functions"

# --- Validation.
report=$(appstreamcli validate --no-net "$share/metainfo/io.github.quarvel.Quarvel.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $report"
report=$(desktop-file-validate "$share/applications/quarvel.desktop" 2>&1) || fail "launcher invalid: $report"
[ -z "$report" ] || fail "launcher has warnings or hints: $report"
if ! report=$(lintian --fail-on error "$package" 2>&1); then
  fail "lintian finds errors: $report"
fi
echo "lintian: ${report:-no tags}"

# --- The unpacked program under an X server of its own.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || {
  echo "FAIL: Xvfb did not start" >&2
  exit 1
}
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

client_origin=()
# Starts the unpacked program with the given environment and waits for its
# window; sets program_pid and client_origin (the client area's top-left
# pixel on the screen, below the menu bar).
start_program() {
  env "$@" "$root/usr/bin/quarvel" 2>"$work/program.err" &
  program_pid=$!
  pids+=("$program_pid")
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program_pid" \
    --name "^${title//./\\.}\$" | head -n 1)
  if [ -z "$window" ]; then
    fail "the installed program showed no window: $(cat "$work/program.err")"
    return 1
  fi
  # shellcheck disable=SC2034  # all that xdotool sets, used or not
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  client_origin=("$X" $((Y + HEIGHT - 642)))
}

# Draws a horizontal stroke on the painting from painting x 100 to 400 at y 300.
draw_stroke() {
  local x=$((client_origin[0] + 65)) y=$((client_origin[1] + 65 + 300))
  xdotool mousemove $((x + 100)) "$y" sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $((x + 250)) "$y" sleep 0.2 mousemove $((x + 400)) "$y" sleep 0.2 mouseup 1 sleep 0.2
}

# Ends the program as the desktop does at logout; it saves the painting.
stop_program() {
  kill -TERM "$program_pid"
  local status
  wait "$program_pid"
  status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.err")"
}

# The pixel of a 600 x 512, 32-bit BMP at (x, y) from the top, as "bbggrr".
bmp_pixel() {
  local file=$1 x=$2 y=$3
  od -A n -t x1 -j $((54 + ((511 - y) * 600 + x) * 4)) -N 3 "$file" | tr -d ' \n'
}

expect_saved_painting() {
  local file=$1
  if [ ! -f "$file" ]; then
    fail "no painting saved at $file"
    return
  fi
  [ "$(stat -c %s "$file")" -eq 1228854 ] || fail "$file is not a 600 x 512 32-bit picture"
  [ "$(bmp_pixel "$file" 250 300)" = 000000 ] || fail "the stroke is not in $file"
  [ "$(bmp_pixel "$file" 250 100)" = ffffff ] || fail "$file is not white away from the stroke"
}

home=$work/home
data=$work/data
mkdir -p "$home"
if start_program HOME="$home" XDG_DATA_HOME="$data"; then
  [ -d "$data/quarvel" ] || fail "the data folder was not created at the first start"
  [ "$(stat -c %a "$data/quarvel" 2>/dev/null)" = 700 ] || fail "the data folder is not private"
  draw_stroke
  stop_program
  expect_saved_painting "$data/quarvel/LastBMP.bmp"
fi

# Without XDG_DATA_HOME the pictures go to ~/.local/share/quarvel/.
if start_program -u XDG_DATA_HOME HOME="$home"; then
  draw_stroke
  stop_program
  expect_saved_painting "$home/.local/share/quarvel/LastBMP.bmp"
fi

left=$(find "$root" -type f ! -path "$root/usr/share/*" ! -path "$root/usr/bin/quarvel" \
  ! -path "$print_module")
[ -z "$left" ] || fail "the program wrote beside itself: $left"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "Debian package: all checks passed"
