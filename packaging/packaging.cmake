# Installs Pricora as a desktop program (program, desktop entry, icons, AppStream
# metadata) and describes its Debian package:
#
#   cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build-deb && (cd build-deb && cpack -G DEB)
include(GNUInstallDirs)

# PRICORA_DESKTOP_ID (the top-level CMakeLists.txt) names the desktop entry, the
# icon and the AppStream component alike.
set(PRICORA_ICON_SIZES 16 22 24 32 48 64 128 256 512)
target_compile_definitions(pricora PRIVATE PRICORA_DESKTOP_ID="${PRICORA_DESKTOP_ID}")

# The PNG icons are rendered from the logo's SVG at build time (by
# pricora_render_icon, made in the top-level CMakeLists.txt); only the SVG is
# kept in the repository.
set(_pricora_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
set(_pricora_icon_pngs)
foreach(px IN LISTS PRICORA_ICON_SIZES)
  list(APPEND _pricora_icon_pngs ${_pricora_icon_dir}/${px}x${px}/apps/${PRICORA_DESKTOP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${_pricora_icon_pngs}
  COMMAND pricora_render_icon ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/logo.svg
          ${_pricora_icon_dir} ${PRICORA_DESKTOP_ID} ${PRICORA_ICON_SIZES}
  DEPENDS pricora_render_icon ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/logo.svg
  COMMENT "Rendering the program's icon"
  VERBATIM)
add_custom_target(pricora_icons ALL DEPENDS ${_pricora_icon_pngs})

configure_file(packaging/${PRICORA_DESKTOP_ID}.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/${PRICORA_DESKTOP_ID}.metainfo.xml @ONLY)

install(TARGETS pricora pricora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules are installed exactly as built: the programs check each one's
# size and SHA-256 against what the build recorded before loading it, so a
# module stripped or otherwise changed after the build is refused.
# The adapters module, loaded at the first request through the program's run path.
install(TARGETS pricora_adapters LIBRARY DESTINATION ${PRICORA_PRIVATE_LIBDIR})
# The SQLite module, loaded when the first quote database is opened.
install(TARGETS pricora_sqlite LIBRARY DESTINATION ${PRICORA_PRIVATE_LIBDIR})
# The printing module (Qt Print Support), loaded at the first print the same way.
install(TARGETS pricora_print LIBRARY DESTINATION ${PRICORA_PRIVATE_LIBDIR})
install(FILES packaging/${PRICORA_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${PRICORA_DESKTOP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/logo.svg RENAME ${PRICORA_DESKTOP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(px IN LISTS PRICORA_ICON_SIZES)
  install(FILES ${_pricora_icon_dir}/${px}x${px}/apps/${PRICORA_DESKTOP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps)
endforeach()

# The Debian package. Its dependencies are worked out by dpkg-shlibdeps from the
# libraries the program links (Qt widgets and SVG, libcurl, libzip, OpenSSL),
# so they follow whatever the build machine's Debian release ships.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pricora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Zorvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Price calculator for resellers of Zorvane's services")
# Lines of the long description as Debian wraps them; CPack indents each one.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Pricora shows partners who resell Zorvane's hosting, storage and mail"
  "services what a service costs them, what they charge for it and the profit,"
  "per month and for longer billing periods, with totals including the VAT of"
  "one of eight European countries. The price lists are downloaded from"
  "Zorvane's price-list service into the user's documents folder.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER Zorvane)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${PRICORA_COMPANY_SITE_HOST}/software/pricora")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The icon theme's index, without which menus find no icon in hicolor; every
# desktop brings it, a bare system may not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS hicolor-icon-theme)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(PRICORA_BUILD_TESTS)
  # Installs into a prefix inside the build tree and checks what a desktop reads.
  add_test(NAME installed_desktop_files
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-install.sh
            ${CMAKE_COMMAND} ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/install-check)
  # Builds the Debian package from this build and checks its control data and contents.
  add_test(NAME debian_package
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-package.sh
            ${CMAKE_CPACK_COMMAND} ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/package-check)
endif()
