#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package: the packaged program (it keeps the pictures in the
# user's data folder) and what goes with it, installed under /usr.
#
#   packaging/build-deb.sh path/to/build-folder [jobs]
#
# A new folder is set up as an optimised build without tests; a folder that
# holds an optimised build already (`make test`'s) is packaged from, building
# only what the package lacks.
#
# QUARVEL_PACKAGER="Name <address>" in the environment sets the package's
# maintainer (kept in the build folder's CMake cache for later builds).
#
# The package lands in the build folder as quarvel_<version>_<arch>.deb, and
# its path is the last line printed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=${1:?usage: build-deb.sh path/to/build-folder [jobs]}
jobs=${2:-$(nproc)}

configure=()
if [ ! -f "$build/CMakeCache.txt" ]; then
  configure=(-DCMAKE_BUILD_TYPE=Release -DQUARVEL_TESTS=OFF -DQUARVEL_BENCH=OFF)
elif ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt"; then
  echo "build-deb.sh: $build is not an optimised (Release) build" >&2
  exit 1
fi
if [ -n "${QUARVEL_PACKAGER:-}" ]; then
  configure+=("-DQUARVEL_PACKAGER=$QUARVEL_PACKAGER")
fi
if [ ${#configure[@]} -gt 0 ]; then
  cmake -S "$source_dir" -B "$build" "${configure[@]}" >/dev/null
fi
cmake --build "$build" -j"$jobs" --target quarvel_packaged quarvel_print quarvel_compressed_docs >/dev/null
rm -f "$build"/quarvel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/quarvel_*.deb)
echo "$package"
