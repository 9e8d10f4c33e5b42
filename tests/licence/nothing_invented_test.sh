#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a packaging file carries what a packager invents while waiting for
# the real value: a made-up example address, a noreply contact, a to-do note or
# a placeholder. Every hit is listed with its file and line.
#
#   nothing_invented_test.sh file...
set -uo pipefail

invented='example\.|noreply|todo|placeholder'

if [ $# -eq 0 ]; then
  echo "usage: nothing_invented_test.sh file..." >&2
  exit 2
fi
status=0
for file in "$@"; do
  if [ ! -f "$file" ]; then
    echo "FAIL: $file is missing" >&2
    status=1
  elif grep -n -i -E "$invented" "$file" | sed "s|^|FAIL: $file:|" >&2; then
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "nothing invented in $# packaging file(s)"
exit "$status"
