# Installation and the Debian package (`make deb`).
#
# The programs live together in one program folder, as the installer and the service host
# expect (each finds the others beside itself). Only the tools an administrator types get
# a link on the PATH: never `service`, which would hide the system's own command.
set(FTPD_PROGRAM_DIR lib/ftpd-tools)
set(FTPD_PROGRAMS ftpdwizard service TaskKeeperMng ftpdconf)
set(FTPD_PATH_PROGRAMS ftpdwizard ftpdconf TaskKeeperMng)

set(FTPD_PACKAGING_SOURCE ${PROJECT_SOURCE_DIR}/packaging)
set(FTPD_PACKAGING_BUILD ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${FTPD_PACKAGING_BUILD}/links)

foreach(program IN LISTS FTPD_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${FTPD_PROGRAM_DIR} COMPONENT runtime)
  endif()
endforeach()

# The service host's message box, loaded from the modules folder beside the host: a folder
# of its own, so that the package does not run ldconfig for a library nothing links.
if(TARGET ftpd_result_box)
  install(TARGETS ftpd_result_box LIBRARY DESTINATION ${FTPD_PROGRAM_DIR}/modules
          COMPONENT runtime)
endif()

# Relative links, so the package works under any prefix.
foreach(program IN LISTS FTPD_PATH_PROGRAMS)
  if(TARGET ${program})
    file(CREATE_LINK ../${FTPD_PROGRAM_DIR}/${program} ${FTPD_PACKAGING_BUILD}/links/${program}
         SYMBOLIC)
    install(FILES ${FTPD_PACKAGING_BUILD}/links/${program} DESTINATION bin COMPONENT runtime)
  endif()
endforeach()

# Desktop entries and icons: the wizard's own program icon in its sizes; the installer's
# icon is drawn for the package.
if(TARGET ftpdwizard)
  install(FILES ${FTPD_PACKAGING_SOURCE}/ftpdwizard.desktop
          DESTINATION share/applications COMPONENT runtime)
  set(wizard_icons_found FALSE)
  foreach(size 16 32 48 64)
    set(icon ${PROJECT_SOURCE_DIR}/src/wizard/resources/icon128_${size}.png)
    if(EXISTS ${icon})
      install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps
              RENAME ftpdwizard.png COMPONENT runtime)
      set(wizard_icons_found TRUE)
    endif()
  endforeach()
  if(NOT wizard_icons_found)
    install(FILES ${FTPD_PACKAGING_SOURCE}/icons/ftpdwizard.svg
            DESTINATION share/icons/hicolor/scalable/apps COMPONENT runtime)
  endif()
endif()
if(TARGET TaskKeeperMng)
  install(FILES ${FTPD_PACKAGING_SOURCE}/TaskKeeperMng.desktop
          DESTINATION share/applications COMPONENT runtime)
  install(FILES ${FTPD_PACKAGING_SOURCE}/icons/TaskKeeperMng.svg
          DESTINATION share/icons/hicolor/scalable/apps COMPONENT runtime)
endif()

# Manual pages, compressed as Debian keeps them. The service host's page has a name of its
# own: service(8) belongs to the system.
set(FTPD_MAN_PAGES ftpdconf.1 ftpdwizard.1 TaskKeeperMng.1 ftpd-tools-service.8)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(compressed_pages)
foreach(page IN LISTS FTPD_MAN_PAGES)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page})
  set(compressed ${FTPD_PACKAGING_BUILD}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FTPD_PACKAGING_BUILD}/man
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  list(APPEND compressed_pages ${compressed})
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${compressed} DESTINATION share/man/man${section} COMPONENT runtime)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_pages})

install(FILES ${FTPD_PACKAGING_SOURCE}/copyright
        DESTINATION share/doc/ftpd-tools COMPONENT runtime)
# A native package's changelog, compressed as Debian keeps it.
set(changelog ${FTPD_PACKAGING_BUILD}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${FTPD_PACKAGING_SOURCE}/changelog > ${changelog}
  DEPENDS ${FTPD_PACKAGING_SOURCE}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION share/doc/ftpd-tools COMPONENT runtime)
# The state file of `ftpdconf apply`: a documented example and its JSON Schema.
install(FILES ${PROJECT_SOURCE_DIR}/docs/server-state.example.yaml
              ${PROJECT_SOURCE_DIR}/docs/server-state.schema.json
        DESTINATION share/doc/ftpd-tools COMPONENT runtime)

# Completion of ftpdconf's commands and options in bash.
install(FILES ${FTPD_PACKAGING_SOURCE}/bash-completion/ftpdconf
        DESTINATION share/bash-completion/completions COMPONENT runtime)

# The Debian package.
set(CPACK_PACKAGE_NAME ftpd-tools)
set(CPACK_PACKAGE_VENDOR "Sorrel FTPD tools")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Who answers for the package; a distributor sets their own address here.
set(FTPD_PACKAGE_MAINTAINER "Sorrel FTPD tools maintainers <ftpd-tools@example.org>"
    CACHE STRING "Maintainer of the Debian package, as Name <address>")
set(CPACK_PACKAGE_CONTACT "${FTPD_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FTPD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tools for the Sorrel FTP server")
# Lines of at most 80 characters, as Debian's tools want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "ftpdwizard designs an FTP server and edits its users, groups, allowed\n"
    "addresses and virtual file system; ftpdconf does the same from a shell\n"
    "and checks a server's files; TaskKeeperMng sets up the TaskKeeper\n"
    "service, whose host starts the FTP server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: Qt's platform plugins and libsystemd are loaded at run
# time, the service host registers itself with systemctl, and the Chinese interface takes
# Qt's own buttons and file chooser from Qt's catalogues.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, systemd, libsystemd0")
# The Chinese interface needs a CJK font; ftpdconf's completion needs bash-completion.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
