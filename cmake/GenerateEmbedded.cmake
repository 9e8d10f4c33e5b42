# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes OUT, a C++ source holding FILES as byte arrays (see EmbedResources.cmake).
string(REPLACE "|" ";" FILES "${FILES}")
set(body "#include \"resources/embedded.h\"\n\n#include <array>\n\nnamespace resources {\nnamespace {\n")
set(table "")
set(index 0)
foreach(file ${FILES})
  get_filename_component(base ${file} NAME)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const std::uint8_t data${index}[] = {${bytes}};\n")
  string(APPEND table "    {\"${base}\", {data${index}, sizeof data${index}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "struct Entry {\n    std::string_view name;\n    std::span<const std::uint8_t> bytes;\n};\n")
string(APPEND body "const std::array<Entry, ${index}> entries{{\n${table}}};\n} // namespace\n\n")
string(APPEND body "std::span<const std::uint8_t> ${NAME}(std::string_view fileName) {\n")
string(APPEND body "    for (const Entry& e : entries)\n        if (e.name == fileName)\n            return e.bytes;\n    return {};\n}\n\n} // namespace resources\n")
file(WRITE ${OUT} "${body}")
