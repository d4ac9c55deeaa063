# Installing the game: the executable, its data, a desktop entry with its icon, and the licences
# of the fonts it ships. An installed game finds its data beside it in share/nelka/data.
# `cpack -G DEB` in the build folder makes a Debian package of the same.
include(GNUInstallDirs)

install(TARGETS nelka RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The content compiler's own record of what it built stays behind.
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nelka/data
        PATTERN .nelkac-manifest EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/nelka.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/data/Icon/nelka.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(nelka_doc ${CMAKE_INSTALL_DATADIR}/doc/nelka)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${nelka_doc})
install(FILES /usr/share/doc/fonts-comfortaa/copyright DESTINATION ${nelka_doc}
        RENAME fonts-comfortaa.copyright OPTIONAL)
install(FILES /usr/share/doc/fonts-wqy-microhei/copyright DESTINATION ${nelka_doc}
        RENAME fonts-wqy-microhei.copyright OPTIONAL)
# The Open Font License comes compressed; the package carries it as plain text.
set(nelka_ofl /usr/share/doc/fonts-comfortaa/OFL.txt.gz)
if(EXISTS ${nelka_ofl})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/OFL.txt COMMAND gzip -dc ${nelka_ofl} > ${CMAKE_BINARY_DIR}/OFL.txt
                     DEPENDS ${nelka_ofl} VERBATIM)
  add_custom_target(nelka_licences ALL DEPENDS ${CMAKE_BINARY_DIR}/OFL.txt)
  install(FILES ${CMAKE_BINARY_DIR}/OFL.txt DESTINATION ${nelka_doc})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nelka)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Time-management game at a 1950s film studio's canteen")
set(CPACK_PACKAGE_DESCRIPTION
    "Nelka serves a film studio's crew against the clock: click a station, she walks there, cooks, delivers and takes payment. Six chapters of story, challenges, a bonus tavern, profiles and achievements.")
set(CPACK_PACKAGE_CONTACT "Nelka developers <nelka@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
