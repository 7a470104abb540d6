# The Windows download: one ZIP with a folder holding the five programs, the
# bundled map, the answers of a new game (data/answers.txt, which a test
# keeps equal to what dukeview answers gives for one), the README, the
# licence and WINDOWS.txt.
install(TARGETS dukeinit dukedit dukeview dukemap dukeset RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/MAPDATA.DAT DESTINATION .)

# The text files with CR LF line ends, as Windows programs (Notepad before
# Windows 10 among them) expect; made anew whenever one changes.
foreach(text README.md LICENSE WINDOWS.txt data/answers.txt)
  set(source ${PROJECT_SOURCE_DIR}/${text})
  get_filename_component(text ${text} NAME)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${CMAKE_BINARY_DIR}/zip-text/${text} "${content}")
  install(FILES ${CMAKE_BINARY_DIR}/zip-text/${text} DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME dukedomstrife)
set(CPACK_PACKAGE_VENDOR "DUKEDOMSTRIFE setup kit")
set(CPACK_SYSTEM_NAME windows-x64)
# The ZIP holds one folder, dukedomstrife-VERSION-windows-x64, as WINDOWS.txt says.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
