# What the Debian package holds (scripts/package): the two programs, the menu
# entry and its icon, the copyright and the fonts' licences; and what it
# needs. The libraries the programs link come from dpkg-shlibdeps; the Qt
# plug-ins they load at run time are named here, as nothing links them.
include(GNUInstallDirs)
# Debian's place, by the package's name (the project's has an underscore).
set(zentil_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zentil-desktop)

install(TARGETS zentil_desktop zentil-receipt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${PROJECT_SOURCE_DIR}/packaging/zentil-desktop.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/zentil-desktop.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright"
        DESTINATION ${zentil_doc_dir})
# scripts/fetch-fonts put them there with the fonts (zentil_desktop/app_fonts.cmake).
install(DIRECTORY "${CMAKE_BINARY_DIR}/fonts/licenses/" DESTINATION ${zentil_doc_dir}/licenses)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentil-desktop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zentil Desktop developers <dev@zentil.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kasir untuk toko dan kafe dengan back office Directus")
set(CPACK_PACKAGE_DESCRIPTION "The till of small shops and cafes: sign-in, sales by \
barcode scanner or catalogue, cash and non-cash payments, orders kept in a Directus back \
office and receipts on a 58 mm ESC/POS printer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The xcb platform for a desktop, the offscreen one (in libqt6gui6) for a
# machine without one; fonts for the toolkit's own texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
# The keychain the store's key goes to; without one the key stays in a 0600
# file in the user's data folder.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring | kwalletmanager, cups")
include(CPack)
