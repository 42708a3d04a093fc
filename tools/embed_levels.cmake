# Turns each game type's level file, and its meanings file where there is one, into a
# header, so the program carries them.
# The types come from core/game_types.def (see GameSources.cmake).
# Usage: cmake -DOUT=... -DIN_DIR=... -DTYPES=antonyms,homophones,... [-DMEANINGS=OFF] -P embed_levels.cmake
# With MEANINGS=OFF the meanings stay out (the browser game fetches them when it needs them).
if(NOT DEFINED MEANINGS)
  set(MEANINGS ON)
endif()
string(REPLACE "," ";" TYPES "${TYPES}")
set(body "// Generated from data/levels; do not edit.\n#pragma once\n\nnamespace pt {\n\n")
string(APPEND body "struct EmbeddedLevels {\n    const char* id;\n    const char* text;\n    const char* meanings;  // empty when the type has none, or they are not built in\n    const char* also;  // other right answers; empty when the type has none\n};\n\n")
set(rows "")
foreach(n IN LISTS TYPES)
  file(READ "${IN_DIR}/${n}.txt" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(APPEND body "inline constexpr char kLevels_${n}[] = {${hex}0};\n")
  set(hex "")
  if(MEANINGS AND EXISTS "${IN_DIR}/${n}.meanings")
    file(READ "${IN_DIR}/${n}.meanings" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  endif()
  string(APPEND body "inline constexpr char kMeanings_${n}[] = {${hex}0};\n")
  # Other right answers travel with the levels everywhere: a level needs them to judge a trace.
  set(hex "")
  if(EXISTS "${IN_DIR}/${n}.also")
    file(READ "${IN_DIR}/${n}.also" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  endif()
  string(APPEND body "inline constexpr char kAlso_${n}[] = {${hex}0};\n")
  string(APPEND rows "    {\"${n}\", kLevels_${n}, kMeanings_${n}, kAlso_${n}},\n")
endforeach()
string(APPEND body "\ninline constexpr EmbeddedLevels kEmbeddedLevels[] = {\n${rows}};\n\n}  // namespace pt\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
