# Refuses an include of a higher layer. Run by the build (target zs_layers) before any
# game code compiles; `cmake -DSRC=<tree>/src -DSTAMP=<file> -P CheckLayers.cmake` alone.
#
# Every folder of src/ has a rank; a file may include its own folder and any folder of a
# lower rank. The back ends (render, audio, app/sdl) may include the engine only.
# Keep this table and the libraries in CMakeLists.txt in the same order.
set(ZS_LAYER_RANKS
    engine 0 util 0
    core/state 1
    localization 2 persistence 3 platform 4 online 5
    runner 6 track 7
    missions 8 rewards 9 meta 10
    core/pages 11
    app 12)
set(ZS_BACK_ENDS render audio app/sdl)

# The folder of a path relative to src/ ("core/state", "app/sdl", "runner"), or "" when
# it is in none of the table.
function(zs_folder_of rel out)
  set(found "")
  foreach(f ${ZS_BACK_ENDS} core/state core/pages)
    if(rel MATCHES "^${f}/")
      set(found ${f})
      break()
    endif()
  endforeach()
  if(NOT found)
    string(REGEX MATCH "^[^/]+" top "${rel}")
    list(FIND ZS_LAYER_RANKS "${top}" i)
    if(i GREATER_EQUAL 0)
      set(found ${top})
    endif()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(zs_rank_of folder out)
  list(FIND ZS_LAYER_RANKS "${folder}" i)
  if(i LESS 0)
    set(${out} -1 PARENT_SCOPE)
    return()
  endif()
  math(EXPR j "${i} + 1")
  list(GET ZS_LAYER_RANKS ${j} r)
  set(${out} ${r} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(errors "")
foreach(rel ${files})
  zs_folder_of("${rel}" from)
  if(NOT from)
    string(APPEND errors "src/${rel}: in no layer (add its folder to cmake/CheckLayers.cmake)\n")
    continue()
  endif()
  list(FIND ZS_BACK_ENDS "${from}" backEnd)
  zs_rank_of("${from}" fromRank)
  file(STRINGS ${SRC}/${rel} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    if(NOT inc MATCHES "/")
      continue() # a sibling header of the same folder
    endif()
    zs_folder_of("${inc}" to)
    if(NOT to)
      string(APPEND errors "src/${rel}: includes \"${inc}\" from outside every layer\n")
      continue()
    endif()
    if(to STREQUAL from)
      continue()
    endif()
    list(FIND ZS_BACK_ENDS "${to}" toBackEnd)
    zs_rank_of("${to}" toRank)
    set(bad FALSE)
    if(backEnd GREATER_EQUAL 0)
      if(NOT toRank EQUAL 0)
        set(bad TRUE) # a back end sees the engine only
      endif()
    elseif(toBackEnd GREATER_EQUAL 0)
      if(NOT from STREQUAL "app")
        set(bad TRUE) # only the app drives the back ends
      endif()
    elseif(toRank GREATER fromRank)
      set(bad TRUE)
    endif()
    if(bad)
      string(APPEND errors "src/${rel}: includes \"${inc}\" of a higher layer (${from} may not see ${to})\n")
    endif()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "Layer check failed:\n${errors}"
                      "A lower layer reaches a higher one through core/state/Services.h.")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
