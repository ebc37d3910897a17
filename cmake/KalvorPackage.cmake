# The Debian package of an edition (CPack, DEB generator): the program, kalvor-cli and the
# edition's data in one folder of their own, /opt/<package>; a "kalvor" command on the path;
# a desktop entry and hicolor icons. Shared-library dependencies come from dpkg-shlibdeps.
# Per-user files stay in the XDG folders (the program writes nothing beside itself).
#   cmake -S . -B build-volgograd -DKALVOR_EDITION=volgograd -DKALVOR_TESTS=OFF
#   cmake --build build-volgograd && (cd build-volgograd && cpack -G DEB)
# (scripts/package-deb.sh does this and checks the result.)
if(KALVOR_EDITION STREQUAL "volgograd")
    set(KALVOR_PACKAGE_CITY_EN "Volgograd")
    set(KALVOR_PACKAGE_TITLE "Калвор: Волгоград")
    set(KALVOR_DATASET_FOLDER "Volgograd") # EditionInfo's data-set folder name
    set(KALVOR_PACKAGE_DATA "This edition's map and organisations come from OpenStreetMap data:\n(c) OpenStreetMap contributors, ODbL.")
else()
    set(KALVOR_PACKAGE_CITY_EN "Zarechinsk (demo)")
    set(KALVOR_PACKAGE_TITLE "Калвор: Заречинск")
    set(KALVOR_DATASET_FOLDER "Zarechinsk")
    set(KALVOR_PACKAGE_DATA "This demonstration edition shows a synthetic town.")
endif()
set(KALVOR_PACKAGE_NAME "kalvor-${KALVOR_EDITION}")
set(KALVOR_PACKAGE_DIR "opt/${KALVOR_PACKAGE_NAME}")
set(bin ${CMAKE_BINARY_DIR}/bin)

install(TARGETS kalvor kalvor-cli RUNTIME DESTINATION ${KALVOR_PACKAGE_DIR})
install(FILES ${bin}/License.txt DESTINATION ${KALVOR_PACKAGE_DIR})
install(DIRECTORY ${bin}/Data ${bin}/${KALVOR_DATASET_FOLDER} DESTINATION ${KALVOR_PACKAGE_DIR})

# /usr/bin/kalvor: a link to the program, which finds its data beside its real path.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
file(CREATE_LINK ../../${KALVOR_PACKAGE_DIR}/kalvor ${CMAKE_BINARY_DIR}/package/kalvor SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/package/kalvor DESTINATION usr/bin)

configure_file(${PROJECT_SOURCE_DIR}/packaging/kalvor.desktop.in
               ${CMAKE_BINARY_DIR}/package/${KALVOR_PACKAGE_NAME}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/${KALVOR_PACKAGE_NAME}.desktop
        DESTINATION usr/share/applications)

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/icons/48x48/apps/${KALVOR_PACKAGE_NAME}.png
    COMMAND make-icons --out ${CMAKE_BINARY_DIR}/package/icons --name ${KALVOR_PACKAGE_NAME}
    DEPENDS make-icons
    COMMENT "Drawing the program's icons"
    VERBATIM)
add_custom_target(package_icons ALL
    DEPENDS ${CMAKE_BINARY_DIR}/package/icons/48x48/apps/${KALVOR_PACKAGE_NAME}.png)
install(DIRECTORY ${CMAKE_BINARY_DIR}/package/icons/ DESTINATION usr/share/icons/hicolor)

set(CPACK_PACKAGE_NAME ${KALVOR_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "KalvorSoft")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Offline city directory with its own map: ${KALVOR_PACKAGE_CITY_EN}")
set(CPACK_PACKAGE_DESCRIPTION
    "Kalvor is an offline electronic city directory: organisations in rubrics with their\naddresses, phones and sites, joined with a city map the program draws itself, a\ngazetteer of streets, houses, areas and stops, and GPS input.\n${KALVOR_PACKAGE_DATA}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_STRIP_FILES ON) # the programs without their debugging information
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KalvorSoft <support@kalvor.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found by dpkg-shlibdeps: the fonts the map's "Arial" and "Times New Roman" map onto.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
include(CPack)
