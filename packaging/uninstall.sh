#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Removes what install.sh installed: the program, the launcher and the icon.
# The child's pictures stay, and so does the program folder while it holds
# them.
#
#   packaging/uninstall.sh            (DATA_HOME as for install.sh)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=packaging/paths.sh
source "$here/paths.sh"

rm -f "$program" "$print_module" "$launcher"

icons=("$scalable_icon")
for size in "${icon_sizes[@]}"; do
  icons+=("$(sized_icon "$size")")
done
for icon in "${icons[@]}"; do
  rm -f "$icon"
  # The icon's apps/ and size folders, where nothing else is left in them.
  rmdir "$(dirname "$icon")" "$(dirname "$(dirname "$icon")")" 2>/dev/null || true
done

if [ -d "$program_dir" ] && ! rmdir "$program_dir" 2>/dev/null; then
  echo "Kept '$program_dir': it still holds the child's pictures."
fi

refresh_desktop_caches
echo "Removed Quarvel."
