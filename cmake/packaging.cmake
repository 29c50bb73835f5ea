# SPDX-License-Identifier: MIT
# Installs Kelvane as a desktop application and packs it as a Debian package:
#   cmake -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel
#   cd build-rel && cpack -G DEB        -> kelvane_<version>_<arch>.deb
include(GNUInstallDirs)

# Group-writable directories in the package would come from a loose umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS kelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cmake --install --strip, and the package) also drops
# the compiler's notes, as Debian's dh_strip does: nothing reads them at run
# time.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kelvane\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")

# Software centres tie the metainfo to the menu entry by its id.
set(kelvane_app_id ${KELVANE_APP_ID})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${kelvane_app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${kelvane_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian's place, named after the package (the default would be the project's name).
set(kelvane_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kelvane)

# The licence in Debian's machine-readable form, its text taken from LICENSE:
# every line indented by one blank, empty lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE kelvane_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" kelvane_copyright_line "${kelvane_license}")
set(kelvane_copyright "${CMAKE_MATCH_1}")
string(FIND "${kelvane_license}" "Permission is hereby" kelvane_license_start)
string(SUBSTRING "${kelvane_license}" ${kelvane_license_start} -1 kelvane_license_text)
string(STRIP "${kelvane_license_text}" kelvane_license_text)
string(REPLACE "\n\n" "\n.\n" kelvane_license_text "${kelvane_license_text}")
string(REPLACE "\n" "\n " kelvane_license_text " ${kelvane_license_text}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${kelvane_doc_dir})

# The changelog and the manual page go compressed, without a time stamp or
# file name in the gzip header, so that two builds give the same bytes.
find_program(KELVANE_GZIP gzip REQUIRED)
set(kelvane_changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
set(kelvane_manual_gz ${PROJECT_BINARY_DIR}/packaging/kelvane.1.gz)
add_custom_command(OUTPUT ${kelvane_changelog_gz}
    COMMAND ${KELVANE_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/CHANGELOG > ${kelvane_changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG VERBATIM)
add_custom_command(OUTPUT ${kelvane_manual_gz}
    COMMAND ${KELVANE_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/docs/kelvane.1 > ${kelvane_manual_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/kelvane.1 VERBATIM)
add_custom_target(kelvane_compressed_docs ALL DEPENDS ${kelvane_changelog_gz} ${kelvane_manual_gz})
# A package without a Debian revision is native to lintian, which looks for
# its changelog as changelog.gz.
install(FILES ${kelvane_changelog_gz} DESTINATION ${kelvane_doc_dir})
install(FILES ${kelvane_manual_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Theme icons: the 256 pixel picture is the original, the smaller ones are
# committed resizes of it, so the build needs no image tool; the program's
# window icon is built from the 32 and 64 pixel ones.
# Remade after the picture changes, for each size N, with ImageMagick:
#   convert src/windows/resources/kelvane.png -filter Lanczos -resize NxN -strip
#           -define png:exclude-chunks=date,time PNG32:packaging/icons/kelvane-N.png
set(kelvane_icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/src/windows/resources/kelvane.png
        DESTINATION ${kelvane_icon_dir}/256x256/apps)
foreach(size 16 22 24 32 48 64 128)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/kelvane-${size}.png
            DESTINATION ${kelvane_icon_dir}/${size}x${size}/apps
            RENAME kelvane.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/kelvane.svg
        DESTINATION ${kelvane_icon_dir}/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvane developers")
set(CPACK_PACKAGE_CONTACT "Kelvane developers <team@kelvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TCP port latency meter and website up-check")
set(CPACK_PACKAGE_DESCRIPTION "Kelvane measures how long a TCP connection to a host and port takes,
once or continuously, and checks whether a website answers over HTTP.
It is a small Qt desktop program with a Chinese interface.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Run-time needs the linker cannot see: the Chinese sans and Song faces the
# windows ask for by name, and xdg-open for the links.
set(kelvane_runtime_depends "fonts-wqy-zenhei, fonts-arphic-uming, xdg-utils")
# dpkg-shlibdeps (dpkg-dev) reads the libraries and their lowest versions from
# the binary itself; without it the Qt libraries are named by hand.
find_program(KELVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KELVANE_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${kelvane_runtime_depends}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), ${kelvane_runtime_depends}")
endif()

include(CPack)
