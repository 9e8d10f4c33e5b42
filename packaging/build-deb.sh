#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package: the program built with QUARVEL_PACKAGED on, so it
# keeps the pictures in the user's data folder, installed under /usr.
#
#   packaging/build-deb.sh path/to/build-folder [jobs]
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

packager=()
if [ -n "${QUARVEL_PACKAGER:-}" ]; then
  packager=("-DQUARVEL_PACKAGER=$QUARVEL_PACKAGER")
fi

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUARVEL_PACKAGED=ON \
  -DQUARVEL_TESTS=OFF -DQUARVEL_BENCH=OFF "${packager[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target quarvel quarvel_compressed_docs >/dev/null
rm -f "$build"/quarvel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/quarvel_*.deb)
echo "$package"
