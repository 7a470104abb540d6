# The Windows download: one ZIP with a folder holding the four programs, the
# bundled map, the README, the licence and WINDOWS.txt.
install(TARGETS dukeinit dukedit dukeview dukemap RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/MAPDATA.DAT ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/WINDOWS.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME dukedomstrife)
set(CPACK_PACKAGE_VENDOR "DUKEDOMSTRIFE setup kit")
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_STRIP_FILES ON)
include(CPack)
