# The Windows download: one ZIP with a folder holding the programs, the
# bundled map, the README, the licence when there is one, and WINDOWS.txt.
install(TARGETS dukeinit dukedit RUNTIME DESTINATION .)
if(TARGET dukeview)
  install(TARGETS dukeview RUNTIME DESTINATION .)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/MAPDATA.DAT ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/WINDOWS.txt DESTINATION .)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME dukedomstrife)
set(CPACK_PACKAGE_VENDOR "DUKEDOMSTRIFE setup kit")
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_STRIP_FILES ON)
include(CPack)
