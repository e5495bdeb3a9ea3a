# cmake -DLANG_DIR=<data/lang> -DIN=<template> -DOUT=<file> -DAPP_ID=<id> -P Launcher.cmake
# Writes the desktop entry (or the metainfo) from its template, with the launcher's name and
# comment in every language of the game's own language table: the same files the game
# reads, so the menu entry and the game never disagree.
file(STRINGS "${LANG_DIR}/languages.txt" rows ENCODING UTF-8)
set(game_name "")
set(shorts)
set(files)
foreach(row IN LISTS rows)
  if(row MATCHES "^#" OR row STREQUAL "")
    continue()
  endif()
  if(row MATCHES "^@gameName\t(.*)$")
    set(game_name "${CMAKE_MATCH_1}")
    continue()
  endif()
  string(REPLACE "\t" ";" cols "${row}")
  list(GET cols 0 short)
  list(GET cols 1 texts)
  list(APPEND shorts ${short})
  list(APPEND files ${texts})
endforeach()
# The desktop's locale names of the table's languages.
set(locale_EN "")
set(locale_RU ru)
set(locale_FR fr)
set(locale_DE de)
set(locale_ES es)
set(locale_PT pt)
set(locale_SA ar)
set(locale_JP ja)
set(locale_KR ko)
set(locale_CN zh_CN)
set(locale_VN vi)

function(text_of file key out)
  file(STRINGS "${LANG_DIR}/${file}" lines ENCODING UTF-8 REGEX "^${key}\t")
  if(NOT lines)
    message(FATAL_ERROR "${LANG_DIR}/${file}: missing key '${key}'")
  endif()
  list(GET lines 0 line)
  string(REGEX REPLACE "^${key}\t" "" text "${line}")
  string(REPLACE "{gameName}" "${game_name}" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(desktop_names "")
set(desktop_comments "")
set(meta_names "")
set(meta_summaries "")
list(LENGTH shorts n)
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
  list(GET shorts ${i} short)
  list(GET files ${i} file)
  if(NOT DEFINED locale_${short})
    message(FATAL_ERROR "${LANG_DIR}/languages.txt: language '${short}' has no desktop locale in cmake/Launcher.cmake")
  endif()
  text_of(${file} launcherName name)
  text_of(${file} launcherComment comment)
  set(loc "${locale_${short}}")
  if(loc STREQUAL "")
    set(NAME "${name}")
    set(COMMENT "${comment}")
  else()
    string(APPEND desktop_names "Name[${loc}]=${name}\n")
    string(APPEND desktop_comments "Comment[${loc}]=${comment}\n")
    string(APPEND meta_names "  <name xml:lang=\"${loc}\">${name}</name>\n")
    string(APPEND meta_summaries "  <summary xml:lang=\"${loc}\">${comment}</summary>\n")
  endif()
endforeach()
string(STRIP "${desktop_names}" DESKTOP_NAMES)
string(STRIP "${desktop_comments}" DESKTOP_COMMENTS)
set(META_NAMES "${meta_names}")
set(META_SUMMARIES "${meta_summaries}")
# Screenshots only at an address that serves them: the install puts them where the game's
# own server serves its assets (<server>/assets/screenshots/), so a server reachable from
# outside is the place; without such an address the metadata names none.
set(HOMEPAGE_URL "")
if(NOT "${HOMEPAGE}" STREQUAL "")
  set(HOMEPAGE_URL "  <url type=\"homepage\">${HOMEPAGE}</url>\n")
endif()
set(SCREENSHOTS "")
if(NOT "${SCREENSHOT_BASE}" STREQUAL "")
  set(SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>The menu before a run</caption>
      <image>${SCREENSHOT_BASE}menu.png</image>
    </screenshot>
    <screenshot>
      <caption>A bot-played run</caption>
      <image>${SCREENSHOT_BASE}run.png</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file("${IN}" "${OUT}" @ONLY)
