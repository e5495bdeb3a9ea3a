# cmake -DBIN=<zanthor> -DOUT=<zanthor.6> -DVERSION=<v> -P ManPage.cmake
# A short manual page made of the game's --help: the options as they are in the binary.
execute_process(COMMAND "${BIN}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BIN} --help failed (${rc})")
endif()
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "^usage:[^\n]*\n" "" help "${help}")
string(REGEX REPLACE "(^|\n)\\." "\\1\\\\&." help "${help}")
set(page ".TH ZANTHOR 6 \"\" \"zanthor ${VERSION}\" \"Games\"\n")
string(APPEND page ".SH NAME\nzanthor \\- a three-lane endless runner with unicorns\n")
string(APPEND page ".SH SYNOPSIS\n.B zanthor\n[\\fIoptions\\fR]\n")
string(APPEND page ".SH DESCRIPTION\nA unicorn runs down a three-lane track: the arrow keys, WASD, a swipe or a game controller\nchange lane, jump and roll; a double tap rides a hoverboard.\n")
string(APPEND page ".SH OPTIONS\n.nf\n${help}.fi\n")
string(APPEND page ".SH FILES\n.TP\n\\fI$XDG_CONFIG_HOME/zanthor-squad-run/settings.ini\\fR\nthe desktop settings (window, frame cap, audio device, server, controls)\n.TP\n\\fI$XDG_DATA_HOME/zanthor-squad-run/\\fR\nthe saves\n")

file(WRITE "${OUT}" "${page}")
