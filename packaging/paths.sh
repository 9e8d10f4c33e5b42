# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The places of a user's Quarvel install, shared by install.sh and uninstall.sh.
# DATA_HOME moves the whole install (tests use it); it defaults to the user's
# data folder. QUARVEL_ICON_SIZES, the sizes the icon is drawn in, comes from
# CMakeLists.txt: the build's user_install and user_uninstall targets (`make
# install`, `make uninstall`) hand it in.
# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this

data_home=${DATA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}}
# The launcher must name the program by an absolute path.
case $data_home in
  /*) ;;
  *) data_home=$PWD/$data_home ;;
esac

# The program folder: the program, and beside it the child's pictures.
program_dir=$data_home/quarvel
program=$program_dir/quarvel
# Printing, loaded at the first Print...; it sits beside the program.
print_module=$program_dir/quarvel-print.so
launcher=$data_home/applications/quarvel.desktop
icon_theme=$data_home/icons/hicolor
read -r -a icon_sizes <<<"${QUARVEL_ICON_SIZES:?run through the build: make install or make uninstall}"
scalable_icon=$icon_theme/scalable/apps/quarvel.svg

sized_icon() {
  printf '%s/%sx%s/apps/quarvel.png' "$icon_theme" "$1" "$1"
}

# Menus and icon caches take the change in at once; without these tools the
# desktop finds it on its next scan. The icon cache is only rebuilt where a
# theme index exists, so its complaint elsewhere is no failure.
refresh_desktop_caches() {
  if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$data_home/applications" >/dev/null 2>&1 || true
  fi
  if command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache -q "$icon_theme" >/dev/null 2>&1 || true
  fi
}
