# What a desktop needs to list and open the program, Debian's documentation
# files, and the .deb made by `cpack -G DEB` (scripts/package.sh).

set(STEMPRA_APP_ID example.stempra.Stempra)
set(STEMPRA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
target_compile_definitions(stempra PRIVATE STEMPRA_APP_ID="${STEMPRA_APP_ID}")
# Independent of the umask of whoever builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(FILES ${STEMPRA_PACKAGING_DIR}/${STEMPRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${STEMPRA_PACKAGING_DIR}/${STEMPRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(STEMPRA_ICON_SIZES 16 22 24 32 48 64 128 256 512)
foreach(size ${STEMPRA_ICON_SIZES})
  install(FILES ${STEMPRA_PACKAGING_DIR}/icons/stempra-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${STEMPRA_APP_ID}.png)
endforeach()
install(FILES ${STEMPRA_PACKAGING_DIR}/icons/stempra.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${STEMPRA_APP_ID}.svg)

# Debian wants the changelog and manual pages compressed, without a time
# stamp so that the same sources give the same package. The package is made
# where the program is, with no Debian revision: a native package, whose
# changelog is changelog.gz.
set(STEMPRA_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${STEMPRA_DEBIAN_CHANGELOG}
                   COMMAND gzip -9n -c ${STEMPRA_PACKAGING_DIR}/changelog > ${STEMPRA_DEBIAN_CHANGELOG}
                   DEPENDS ${STEMPRA_PACKAGING_DIR}/changelog
                   VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${STEMPRA_DEBIAN_CHANGELOG})
install(FILES ${STEMPRA_PACKAGING_DIR}/copyright ${STEMPRA_DEBIAN_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stempra)
# Runs after man/'s rules, which install the pages uncompressed.
install(CODE "
  foreach(page man1/stempra.1 it/man1/stempra.1)
    set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/\${page}\")
    if(EXISTS \"\${file}\")
      execute_process(COMMAND gzip -9nf \"\${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
")

set(CPACK_PACKAGE_NAME stempra)
set(CPACK_PACKAGE_VENDOR "The Stempra developers")
set(CPACK_PACKAGE_CONTACT
    "The Stempra developers <maintainers@users.noreply.c-seed-d3edfb44.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stamps a text signature onto photographs")
set(CPACK_PACKAGE_DESCRIPTION
    "Stempra stamps a text signature, such as a name or a web address, onto JPEG
photographs before they are published, with a live preview and a save
preview that shows the effect of the JPEG quality. Whole folders can be
signed from the window or from the command line; the signed copies keep the
photographs' metadata and colour profile.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs (file choosers, buttons) read their Italian and English
# from here; dpkg-shlibdeps cannot see a file loaded at run time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-image-formats-plugins")
include(CPack)

if(STEMPRA_BUILD_TESTS)
  # Catches a desktop entry or metadata that software centres would reject,
  # without building the package.
  add_test(NAME PackagingMetadata
           COMMAND sh ${PROJECT_SOURCE_DIR}/tests/packaging/check_metadata.sh
                   ${STEMPRA_PACKAGING_DIR} ${STEMPRA_APP_ID} ${PROJECT_VERSION})
  set_tests_properties(PackagingMetadata PROPERTIES SKIP_RETURN_CODE 77)
endif()
