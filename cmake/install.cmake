# Desktop entries and their icons, so that an installed suite shows in the desktop's menus: each
# resources/desktop/tickvane-<program>.desktop is installed with resources/icons/<program>.svg. The programs carry
# their other resources inside them.
file(GLOB tickvane_desktop_entries CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/desktop/tickvane-*.desktop)
foreach(entry IN LISTS tickvane_desktop_entries)
    cmake_path(GET entry STEM stem)
    string(REGEX REPLACE "^tickvane-" "" program ${stem})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/resources/icons/${program}.svg)
        message(FATAL_ERROR "${stem}.desktop has no icon: add resources/icons/${program}.svg")
    endif()
    install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${program}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME tickvane-${program}.svg)
endforeach()
# The type of rule documents, which the rule studio opens and runs.
install(FILES ${PROJECT_SOURCE_DIR}/resources/mime/tickvane-rulewright.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
