# Where `cmake --install` and the Debian package put the program (GNUInstallDirs):
#   bin/kelvora                         the program
#   libexec/kelvora/kelvora-qt          its desktop front end (KELVORA_DESKTOP_PROGRAM)
#   share/kelvora/boards/*.json         the built-in boards as files (the program holds
#                                       them too): examples for --board FILE
#   share/man/man1/kelvora.1.gz         the manual page
#   share/applications/kelvora.desktop  the menu entry, and /etc/xdg/autostart's copy
#   share/icons/hicolor/*/apps/kelvora.png   the program icon
#   lib/systemd/system/kelvora*.service the services (enabled by no one but the user)
#   share/doc/kelvora/                  README, the board reference, copyright, changelog

set(KELVORA_ICON_SIZES 16 32 48 64 128 256)
set(KELVORA_DIST ${CMAKE_SOURCE_DIR}/dist)
set(KELVORA_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install-files)

# The program icon at the hicolor theme's sizes, drawn from its pixel art.
add_executable(kelvora_program_icon_files ${CMAKE_SOURCE_DIR}/tools/program_icon_files.cpp)
target_link_libraries(kelvora_program_icon_files PRIVATE kelvora_qt)
target_compile_options(kelvora_program_icon_files PRIVATE ${KELVORA_STRICT_WARNINGS})
set(KELVORA_ICON_FILES "")
foreach(size IN LISTS KELVORA_ICON_SIZES)
  list(APPEND KELVORA_ICON_FILES ${KELVORA_INSTALL_STAGE}/icons/${size}x${size}/apps/kelvora.png)
endforeach()
add_custom_command(
  OUTPUT ${KELVORA_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:kelvora_program_icon_files> ${KELVORA_INSTALL_STAGE}/icons ${KELVORA_ICON_SIZES}
  DEPENDS kelvora_program_icon_files
  COMMENT "Drawing the program icon's files")

# The manual page and the changelog, compressed as Debian wants them (no name or time
# in the gzip header, so that a rebuild gives the same bytes).
find_program(KELVORA_GZIP gzip REQUIRED)
set(KELVORA_MAN_GZ ${KELVORA_INSTALL_STAGE}/kelvora.1.gz)
add_custom_command(
  OUTPUT ${KELVORA_MAN_GZ}
  COMMAND ${KELVORA_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/docs/kelvora.1 > ${KELVORA_MAN_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/kelvora.1
  COMMENT "Compressing the manual page")
set(KELVORA_CHANGELOG_GZ ${KELVORA_INSTALL_STAGE}/changelog.gz)
add_custom_command(
  OUTPUT ${KELVORA_CHANGELOG_GZ}
  COMMAND ${KELVORA_GZIP} -9 -n -c ${KELVORA_DIST}/changelog.Debian > ${KELVORA_CHANGELOG_GZ}
  DEPENDS ${KELVORA_DIST}/changelog.Debian
  COMMENT "Compressing the package's changelog")
add_custom_target(kelvora_install_files ALL
  DEPENDS ${KELVORA_ICON_FILES} ${KELVORA_MAN_GZ} ${KELVORA_CHANGELOG_GZ})

# The services, with the installed program's path.
set(KELVORA_BIN ${CMAKE_INSTALL_FULL_BINDIR}/kelvora)
foreach(unit kelvora kelvora-ports)
  configure_file(${KELVORA_DIST}/${unit}.service.in ${KELVORA_INSTALL_STAGE}/${unit}.service @ONLY)
endforeach()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS kelvora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kelvora-qt RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kelvora)
# The metrics server, loaded by a --metrics run only.
install(TARGETS kelvora-metrics-http LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kelvora)
install(FILES ${KELVORA_BOARDS} DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvora/boards)
install(FILES ${KELVORA_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KELVORA_DIST}/kelvora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KELVORA_DIST}/kelvora-autostart.desktop
        DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/autostart RENAME kelvora.desktop)
install(DIRECTORY ${KELVORA_INSTALL_STAGE}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${KELVORA_INSTALL_STAGE}/kelvora.service ${KELVORA_INSTALL_STAGE}/kelvora-ports.service
        DESTINATION lib/systemd/system)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/boards.md
              ${KELVORA_DIST}/copyright ${KELVORA_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package (scripts/package.sh): its dependencies are those of the shared
# libraries the two programs link, as dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kelvora maintainers <maintainers@kelvora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hardware monitor for voltages, temperatures and fan speeds")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvora watches the voltages, temperatures and fan speeds of a motherboard's\n"
    "monitor chip, warns when one leaves its limits and logs them. It reads them\n"
    "from the kernel's sensors (hwmon), from the I/O ports of a board whose chip it\n"
    "knows, from a readings service, or from a simulated board, and shows them in\n"
    "the desktop's notification area or in the console.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libsensors' configuration and the sensors command, for looking at the inputs
# --hwmon-map names.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "lm-sensors")
set(CPACK_DEBIAN_FILE_NAME kelvora_${PROJECT_VERSION}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KELVORA_DIST}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
