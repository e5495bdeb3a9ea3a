# The built-in text table. The translators' files in data/lang/ are turned into C++ by a
# small generator built first; a missing key or language stops the build with a message
# naming the file and the key.
add_executable(zs_langgen ${CMAKE_SOURCE_DIR}/src/localization/tools/LangTableGen.cc)

set(ZS_LANG_DIR ${CMAKE_SOURCE_DIR}/data/lang)
set(ZS_LANG_OUT ${CMAKE_BINARY_DIR}/generated)
file(GLOB ZS_LANG_SOURCES CONFIGURE_DEPENDS ${ZS_LANG_DIR}/*.txt)
add_custom_command(
  OUTPUT ${ZS_LANG_OUT}/localization/AllLanguagesTable.h ${ZS_LANG_OUT}/localization/AllLanguagesTable.cpp
  COMMAND zs_langgen ${ZS_LANG_DIR} ${ZS_LANG_OUT}
  DEPENDS zs_langgen ${ZS_LANG_SOURCES}
  COMMENT "Building the text table from data/lang"
  VERBATIM)
target_sources(zs_localization PRIVATE ${ZS_LANG_OUT}/localization/AllLanguagesTable.cpp)
target_include_directories(zs_localization PUBLIC ${ZS_LANG_OUT})
