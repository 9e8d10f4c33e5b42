# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Embeds files into a C++ source as byte arrays, looked up by file name:
#   quarvel_embed(<target> <name> FILES a.bmp b.bmp)
# gives a static library <target> with
#   std::span<const std::uint8_t> resources::<name>(std::string_view fileName);
function(quarvel_embed target name)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  # A list argument would be split into several; pass it joined with '|'.
  string(REPLACE ";" "|" joined "${ARG_FILES}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNAME=${name} "-DFILES=${joined}"
            -P ${PROJECT_SOURCE_DIR}/cmake/GenerateEmbedded.cmake
    DEPENDS ${ARG_FILES} ${PROJECT_SOURCE_DIR}/cmake/GenerateEmbedded.cmake
    COMMENT "Embedding ${name} resources"
    VERBATIM)
  add_library(${target} STATIC ${out})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
