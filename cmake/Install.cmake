# Install layout (GNUInstallDirs): the binaries in bin/, the content in
# share/zanthor-squad-run/ (the service's under server/), found at run time relative to the
# executable. The build folder gets the same shape as links into the tree, so the binaries
# built here run from here without any path compiled in.
include(GNUInstallDirs)

set(ZS_SHARE_NAME zanthor-squad-run)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/share/${ZS_SHARE_NAME} SYMBOLIC)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/server/content ${CMAKE_BINARY_DIR}/share/${ZS_SHARE_NAME}-server SYMBOLIC)

install(TARGETS zanthor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zanthor-server)
  install(TARGETS zanthor-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/server/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${ZS_SHARE_NAME}/server)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${ZS_SHARE_NAME})

# Uninstall: removes every file the last install wrote (its manifest), then the folders of
# the game's own that are left empty.
if(NOT TARGET uninstall)
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
    COMMENT "Removing what the last install put"
    VERBATIM)
endif()

if(ZANTHOR_TESTS)
  # An install moved elsewhere finds its own content, and no binary names the tree's.
  add_test(NAME Install.moved COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-install
                                     ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(Install.moved PROPERTIES TIMEOUT 300)
endif()

# Launcher entry, metadata and icons, made at build time: the entry's and the metadata's
# names and comments from the game's language table, the icon from the first unicorn's
# colours.
set(ZS_APP_ID net.zanthor.SquadRun)
# The game's public home page, when it has one. Empty (the default: the game's own pages
# are served by its server on this computer): the metadata names none, rather than an
# address that is nobody's.
set(ZANTHOR_HOMEPAGE_URL "" CACHE STRING "The game's public home page for the metadata (empty: none listed)")
# The screenshots' public address, ending in "/": a game server reachable from outside serves
# them at <its address>/assets/screenshots/ (the install puts them there). Empty: the
# metadata lists none, rather than an address that serves nothing.
set(ZANTHOR_SCREENSHOT_BASE "" CACHE STRING
    "Public address of the metadata's screenshots, e.g. https://host/assets/screenshots/ (empty: none listed)")
set(ZS_PKG ${CMAKE_BINARY_DIR}/packaging)
file(GLOB ZS_LANG_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/lang/*.txt)
foreach(kind desktop metainfo)
  if(kind STREQUAL "desktop")
    set(in ${CMAKE_SOURCE_DIR}/packaging/zanthor.desktop.in)
    set(out ${ZS_PKG}/${ZS_APP_ID}.desktop)
  else()
    set(in ${CMAKE_SOURCE_DIR}/packaging/zanthor.metainfo.xml.in)
    set(out ${ZS_PKG}/${ZS_APP_ID}.metainfo.xml)
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLANG_DIR=${CMAKE_SOURCE_DIR}/data/lang -DIN=${in} -DOUT=${out}
            -DAPP_ID=${ZS_APP_ID} -DVERSION=${PROJECT_VERSION} -DHOMEPAGE=${ZANTHOR_HOMEPAGE_URL}
            -DSCREENSHOT_BASE=${ZANTHOR_SCREENSHOT_BASE} -P ${CMAKE_SOURCE_DIR}/cmake/Launcher.cmake
    DEPENDS ${in} ${ZS_LANG_FILES} ${CMAKE_SOURCE_DIR}/cmake/Launcher.cmake
    COMMENT "Writing the ${kind} file from the language table"
    VERBATIM)
  list(APPEND ZS_PKG_FILES ${out})
endforeach()

set(ZS_ICON_SIZES 16 22 24 32 48 64 128 256 512)
add_executable(zs_icongen ${CMAKE_SOURCE_DIR}/src/app/tools/IconGen.cc)
target_link_libraries(zs_icongen PRIVATE PNG::PNG)
set(ZS_ICONS ${ZS_PKG}/icons/icon.svg)
foreach(sz ${ZS_ICON_SIZES})
  list(APPEND ZS_ICONS ${ZS_PKG}/icons/${sz}.png)
endforeach()
add_custom_command(
  OUTPUT ${ZS_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZS_PKG}/icons
  COMMAND zs_icongen ${CMAKE_SOURCE_DIR}/data/characters/001.txt ${ZS_PKG}/icons ${ZS_ICON_SIZES}
  DEPENDS zs_icongen ${CMAKE_SOURCE_DIR}/data/characters/001.txt
  COMMENT "Drawing the launcher icon"
  VERBATIM)

# The manual page, from the game's own --help.
add_custom_command(
  OUTPUT ${ZS_PKG}/zanthor.6 ${ZS_PKG}/zanthor.6.gz
  COMMAND ${CMAKE_COMMAND} -DBIN=$<TARGET_FILE:zanthor> -DOUT=${ZS_PKG}/zanthor.6 -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND gzip -n -9 -f -k ${ZS_PKG}/zanthor.6
  DEPENDS zanthor ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page from --help"
  VERBATIM)
add_custom_target(zs_desktop_files ALL DEPENDS ${ZS_PKG_FILES} ${ZS_ICONS} ${ZS_PKG}/zanthor.6.gz)

install(FILES ${ZS_PKG}/${ZS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZS_PKG}/${ZS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZS_PKG}/icons/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZS_APP_ID}.svg)
foreach(sz ${ZS_ICON_SIZES})
  install(FILES ${ZS_PKG}/icons/${sz}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${sz}x${sz}/apps
          RENAME ${ZS_APP_ID}.png)
endforeach()
install(FILES ${ZS_PKG}/zanthor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Screenshots made by scripts/screenshots (the game's --screenshot), when they were made.
# They go where the installed game server serves its assets, so it can publish them.
install(DIRECTORY ${CMAKE_BINARY_DIR}/screenshots/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${ZS_SHARE_NAME}/server/assets/screenshots OPTIONAL)

if(ZANTHOR_TESTS)
  # The launcher entry and the metadata pass the desktop's own validators.
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(APPSTREAMCLI appstreamcli)
  if(DESKTOP_FILE_VALIDATE)
    add_test(NAME Launcher.desktopEntry COMMAND ${DESKTOP_FILE_VALIDATE} ${ZS_PKG}/${ZS_APP_ID}.desktop)
  endif()
  if(APPSTREAMCLI)
    add_test(NAME Launcher.metainfo COMMAND ${APPSTREAMCLI} validate --no-net ${ZS_PKG}/${ZS_APP_ID}.metainfo.xml)
  endif()
endif()

# The Debian package: `make package` (cpack -G DEB), dependencies from the shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zanthor-squad-run)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zanthor Squad Run developers <dev@zanthor-squad-run.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Three-lane endless runner with unicorns")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Three-lane endless runner with unicorns\n A unicorn runs down a three-lane track; change lane, jump, roll and ride a\n hoverboard. Includes the game's own web service, zanthor-server.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core | fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
