# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Precompiled headers. Parsing GoogleTest's or Qt's headers takes most of the
# time of compiling a file that includes them, and a clean build compiles some
# hundred such files in each of its trees; a target whose files include them
# parses them once instead.
#   quarvel_precompile(target [GTEST] [QT] [QTEST] [HEADERS ...])
function(quarvel_precompile target)
  cmake_parse_arguments(ARG "GTEST;QT;QTEST" "" "HEADERS" ${ARGN})
  set(headers <algorithm> <filesystem> <functional> <memory> <optional> <string> <vector>)
  if(ARG_GTEST)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  if(ARG_QT)
    list(APPEND headers <QApplication> <QImage> <QObject> <QPainter> <QString> <QTimer> <QWidget>)
  endif()
  if(ARG_QTEST)
    list(APPEND headers <QTest>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers} ${ARG_HEADERS})
endfunction()
