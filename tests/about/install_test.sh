#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs and uninstalls into throw-away data folders: what lands where, that
# the launcher is valid and starts the installed program, and that
# uninstalling keeps the child's pictures.
#
#   QUARVEL_ICON_SIZES="16 32 ..." install_test.sh path/to/packaging
set -uo pipefail

packaging=$(cd "$1" && pwd)
read -r -a icon_sizes <<<"$QUARVEL_ICON_SIZES"
resources=$packaging/../resources
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A stand-in for the built program: started, it leaves a note in its folder.
built=$work/built/quarvel
mkdir -p "$work/built"
# shellcheck disable=SC2016  # the stand-in expands $0 when it runs
printf '#!/bin/sh\necho started >"$(dirname "$0")/started"\n' >"$built"
chmod 755 "$built"
# And of the print module beside it.
printf 'print module\n' >"$work/built/quarvel-print.so"

install_into() {
  DATA_HOME=$1 "$packaging/install.sh" "$built" >/dev/null
}

uninstall_from() {
  DATA_HOME=$1 "$packaging/uninstall.sh" >/dev/null
}

installed_files() {
  local data=$1
  printf '%s\n' "$data/quarvel/quarvel" "$data/quarvel/quarvel-print.so" \
    "$data/applications/quarvel.desktop" \
    "$data/icons/hicolor/scalable/apps/quarvel.svg"
  for size in "${icon_sizes[@]}"; do
    printf '%s\n' "$data/icons/hicolor/${size}x$size/apps/quarvel.png"
  done
}

expect_installed() {
  local data=$1
  cmp -s "$built" "$data/quarvel/quarvel" || fail "program not copied into $data/quarvel"
  [ -x "$data/quarvel/quarvel" ] || fail "installed program is not executable"
  cmp -s "$work/built/quarvel-print.so" "$data/quarvel/quarvel-print.so" ||
    fail "print module not copied beside the program in $data/quarvel"
  for size in "${icon_sizes[@]}"; do
    cmp -s "$resources/icon-$size.png" "$data/icons/hicolor/${size}x$size/apps/quarvel.png" ||
      fail "icon $size missing or wrong"
  done
  cmp -s "$resources/icon.svg" "$data/icons/hicolor/scalable/apps/quarvel.svg" ||
    fail "scalable icon missing or wrong"
  local launcher=$data/applications/quarvel.desktop
  [ -f "$launcher" ] || {
    fail "no launcher in $data/applications"
    return
  }
  local report
  report=$(desktop-file-validate "$launcher" 2>&1) || fail "launcher invalid: $report"
  [ -z "$report" ] || fail "launcher has warnings or hints: $report"
  # Everything but the program's path comes from the template unchanged.
  diff <(grep -v '^Exec=' "$packaging/quarvel.desktop") <(grep -v '^Exec=' "$launcher") >/dev/null ||
    fail "launcher differs from packaging/quarvel.desktop beyond Exec"
}

# The launcher, read as the desktop reads it, starts the installed program.
expect_launcher_starts_program() {
  local data=$1
  rm -f "$data/quarvel/started"
  if ! command -v gio >/dev/null; then
    echo "SKIP: gio not found; the launcher was not started" >&2
    return
  fi
  gio launch "$data/applications/quarvel.desktop" || fail "gio could not start the launcher"
  for _ in $(seq 50); do
    [ -f "$data/quarvel/started" ] && return
    sleep 0.1
  done
  fail "the launcher did not start $data/quarvel/quarvel"
}

expect_nothing_installed() {
  local data=$1 file
  while IFS= read -r file; do
    [ ! -e "$file" ] || fail "left behind: $file"
  done < <(installed_files "$data")
}

child_pictures=(LastBMP.bmp BMP1.bmp BMP2.bmp BMP3.bmp BMP4.bmp BMP5.bmp TempBMP.bmp)

# Characters that a launcher's Exec line must quote or escape.
# shellcheck disable=SC2016  # literally a dollar sign
odd=$work/'odd data $HOME "quoted" `tick` back\slash'
install_into "$odd" || fail "install into an odd path failed"
expect_installed "$odd"
expect_launcher_starts_program "$odd"

plain=$work/plain
install_into "$plain" || fail "install failed"
expect_installed "$plain"
for picture in "${child_pictures[@]}"; do
  echo "$picture of the child" >"$plain/quarvel/$picture"
done

# Installing again replaces the program and keeps the pictures.
echo 'echo newer' >>"$built"
install_into "$plain" || fail "installing again failed"
expect_installed "$plain"
for picture in "${child_pictures[@]}"; do
  [ "$(cat "$plain/quarvel/$picture")" = "$picture of the child" ] ||
    fail "installing again touched $picture"
done
[ -z "$(find "$plain" -name '.quarvel-install.*')" ] || fail "staging files left behind"

# Uninstalling keeps the pictures and their folder, and removes the rest.
uninstall_from "$plain" || fail "uninstall failed"
expect_nothing_installed "$plain"
for picture in "${child_pictures[@]}"; do
  [ -f "$plain/quarvel/$picture" ] || fail "uninstall removed $picture"
done

# Only LastBMP.bmp left: still kept.
rm -f "$plain/quarvel/"BMP*.bmp "$plain/quarvel/TempBMP.bmp"
uninstall_from "$plain" || fail "uninstalling twice failed"
[ -f "$plain/quarvel/LastBMP.bmp" ] || fail "uninstall removed LastBMP.bmp"

# Without pictures the program folder goes too.
empty=$work/empty
install_into "$empty" || fail "install failed"
uninstall_from "$empty" || fail "uninstall failed"
expect_nothing_installed "$empty"
[ ! -e "$empty/quarvel" ] || fail "empty program folder left behind"
[ -z "$(find "$empty/icons" -mindepth 2)" ] || fail "empty icon folders left behind"

# Where the install goes when DATA_HOME is not given.
xdg=$work/xdg
env -u DATA_HOME XDG_DATA_HOME="$xdg" HOME="$work/home" "$packaging/install.sh" "$built" \
  >/dev/null || fail "install to XDG_DATA_HOME failed"
[ -x "$xdg/quarvel/quarvel" ] || fail "XDG_DATA_HOME not used"
env -u DATA_HOME -u XDG_DATA_HOME HOME="$work/home" "$packaging/install.sh" "$built" \
  >/dev/null || fail "install to HOME failed"
expect_installed "$work/home/.local/share"
env -u DATA_HOME -u XDG_DATA_HOME HOME="$work/home" "$packaging/uninstall.sh" >/dev/null ||
  fail "uninstall from HOME failed"
expect_nothing_installed "$work/home/.local/share"

# A missing program installs nothing.
missing=$work/missing
if DATA_HOME=$missing "$packaging/install.sh" "$work/no-such-program" 2>/dev/null; then
  fail "install of a missing program succeeded"
fi
[ ! -e "$missing" ] || fail "install of a missing program left files"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "install and uninstall: all checks passed"
