# What `cmake --install` lays out and what CPack makes of it: a Debian package of the two programs
# with their desktop entry, icon, manual pages, documentation and the demonstration installation
# (scripts/package.sh builds it; tests/package checks it).
include(GNUInstallDirs)

set(GT_PACKAGE_MAINTAINER "Gear tester developers <gear-tester@example.org>")
set(GT_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(GT_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/gear-tester)

# Debian wants its manual pages and changelog compressed, without a time stamp in the gzip
# header; the changelog of a package without a Debian revision is changelog.gz.
configure_file(${GT_PACKAGING_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(GT_COMPRESSED)
foreach(source IN ITEMS ${PROJECT_SOURCE_DIR}/docs/man/gear-tester.1 ${PROJECT_SOURCE_DIR}/docs/man/gear-rig-sim.1
                        ${PROJECT_BINARY_DIR}/packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${compressed} COMMAND gzip -9nc ${source} > ${compressed} DEPENDS ${source} VERBATIM)
  list(APPEND GT_COMPRESSED ${compressed})
endforeach()
add_custom_target(package_files ALL DEPENDS ${GT_COMPRESSED})

if(TARGET gear-tester)
  install(TARGETS gear-tester RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET gear-rig-sim)
  install(TARGETS gear-rig-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(PROGRAMS ${GT_PACKAGING_DIR}/gear-tester-demo DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/gear-tester)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/scripts/demo-install DESTINATION ${CMAKE_INSTALL_DATADIR}/gear-tester)
install(FILES ${GT_PACKAGING_DIR}/gear-tester.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GT_PACKAGING_DIR}/gear-tester.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/packaging/gear-tester.1.gz ${PROJECT_BINARY_DIR}/packaging/gear-rig-sim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The lab page as the build laid it out (web/), and an example configuration of the lab's broker
# for it (docs/lab_page.md).
if(GT_WEB_BUILT)
  install(DIRECTORY ${GT_WEB_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gear-tester/web)
endif()
install(FILES ${GT_PACKAGING_DIR}/mosquitto/gear-tester-lab.conf ${GT_PACKAGING_DIR}/mosquitto/gear-tester-lab.acl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gear-tester/mosquitto)
file(GLOB GT_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${GT_DOCS} ${GT_PACKAGING_DIR}/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${GT_PACKAGE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gear-tester)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${GT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "operator program of a two-spindle gear test rig")
set(CPACK_PACKAGE_DESCRIPTION
    "Sets up and runs endurance tests on a gear tribometer: drives the two
servo motors through the motion controller, reads torques, currents,
temperatures, sound and wear, records everything in text files, plots it
live and stops the machine on any fault. It runs against the real rig or
a simulated one; gear-rig-sim serves the simulated motion controller on a
loopback port for trying clients against it.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the shared-library scan cannot see them: Qt's platform plugins (the
# window system) and the faces the windows were laid out in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/gear-tester")
include(CPack)
