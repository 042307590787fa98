# Desktop entries and their icons, so that an installed suite shows in the desktop's menus. The programs carry
# their other resources inside them.
set(tickvane_desktop_programs winruv32 plotwise lectern ferrex evlog32 strikeboard rulewright)
foreach(program IN LISTS tickvane_desktop_programs)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/tickvane-${program}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${program}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME tickvane-${program}.svg)
endforeach()
# The type of rule documents, which the rule studio opens and runs.
install(FILES ${PROJECT_SOURCE_DIR}/resources/mime/tickvane-rulewright.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
