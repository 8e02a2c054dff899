# Installing on Linux: the program, its desktop entry and its icon.
include(${CMAKE_CURRENT_LIST_DIR}/program_icon.cmake)

if(NOT WIN32)
  include(GNUInstallDirs)
  if(TARGET yokeyoke)
    install(TARGETS yokeyoke RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/yokeyoke.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TARO_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
endif()
