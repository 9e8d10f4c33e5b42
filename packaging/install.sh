#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs Quarvel for the current user, where no administrator rights are
# needed:
#
#   packaging/install.sh path/to/built/quarvel
#
#   $DATA_HOME/quarvel/quarvel                    the program; the child's
#                                                 pictures are kept beside it
#   $DATA_HOME/quarvel/quarvel-print.so           printing, loaded when used
#   $DATA_HOME/applications/quarvel.desktop       the launcher in the menu
#   $DATA_HOME/icons/hicolor/*/apps/quarvel.*     the icon
#
# DATA_HOME defaults to ${XDG_DATA_HOME:-$HOME/.local/share}. Installing again
# replaces the program and keeps the pictures.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
resources=$here/../resources
# shellcheck source=packaging/paths.sh
source "$here/paths.sh"

fail() {
  echo "install.sh: $*" >&2
  exit 1
}

[ $# -eq 1 ] || fail "usage: install.sh path/to/built/quarvel"
built=$1
if [ ! -f "$built" ] || [ ! -x "$built" ]; then
  fail "no program at '$built'; build it first (make)"
fi
case $program in
  *%* | *$'\n'*) fail "'$program' holds a '%' or a line break, which a launcher cannot name" ;;
esac

# The Exec value naming the program: quoted, with the characters that quoting
# reserves escaped, and then every backslash doubled as in any desktop file
# string.
exec_value() {
  local path=$1
  path=${path//\\/\\\\}
  path=${path//\"/\\\"}
  path=${path//\`/\\\`}
  path=${path//\$/\\\$}
  path=${path//\\/\\\\}
  printf '"%s"' "$path"
}

# Replaces $2 with $1 in one rename, so a running Quarvel or a half-written
# file never stands at $2.
put_in_place() {
  local source=$1 target=$2 mode=$3 staged
  mkdir -p "${target%/*}"
  staged=$(mktemp "${target%/*}/.quarvel-install.XXXXXX")
  if cp "$source" "$staged" && chmod "$mode" "$staged" && mv -f "$staged" "$target"; then
    return 0
  fi
  rm -f "$staged"
  fail "could not install '$target'"
}

put_in_place "$built" "$program" 755
built_print_module=$(dirname "$built")/quarvel-print.so
[ -f "$built_print_module" ] || fail "no print module at '$built_print_module'; build it first (make)"
put_in_place "$built_print_module" "$print_module" 644

launcher_text=$(mktemp)
trap 'rm -f "$launcher_text"' EXIT
while IFS= read -r line; do
  case $line in
    Exec=*) printf 'Exec=%s\n' "$(exec_value "$program")" ;;
    *) printf '%s\n' "$line" ;;
  esac
done <"$here/quarvel.desktop" >"$launcher_text"
put_in_place "$launcher_text" "$launcher" 644

for size in "${icon_sizes[@]}"; do
  put_in_place "$resources/icon-$size.png" "$(sized_icon "$size")" 644
done
put_in_place "$resources/icon.svg" "$scalable_icon" 644

refresh_desktop_caches
echo "Installed Quarvel in '$program_dir'; the menu lists it under Education."
