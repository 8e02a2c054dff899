# Installing. On Linux: the game where Debian puts games, its desktop entry, AppStream
# data, the icon at the hicolor sizes, the manual page, the copyright and the changelog.
# On Windows: the .exe with a short README and the licence. cmake/package.cmake makes
# packages of these.
include(${CMAKE_CURRENT_LIST_DIR}/program_icon.cmake)

set(TARO_HOMEPAGE "https://yokeyoke.example" CACHE STRING
    "Where the project is published; its docs/ folder there holds the screenshots")
set(TARO_MAINTAINER "${TARO_AUTHORS} <authors@yokeyoke.example>" CACHE STRING
    "The packages' maintainer, as \"Name <address>\"")
set(_taro_out ${CMAKE_BINARY_DIR}/package-files)

if(WIN32)
  if(TARGET yokeyoke)
    install(TARGETS yokeyoke RUNTIME DESTINATION .)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in ${_taro_out}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_taro_out}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${_taro_out}/README.txt ${_taro_out}/LICENSE.txt DESTINATION .)
  return()
endif()

include(GNUInstallDirs)
set(TARO_INSTALL_GAMESDIR games CACHE STRING "Where the game is installed, under the prefix")
if(TARGET yokeyoke)
  install(TARGETS yokeyoke RUNTIME DESTINATION ${TARO_INSTALL_GAMESDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/desktop/yokeyoke.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TARO_ICON_HICOLOR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(_taro_metainfo ${_taro_out}/example.yokeyoke.yokeyoke.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/desktop/yokeyoke.metainfo.xml.in ${_taro_metainfo} @ONLY)
install(FILES ${_taro_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file in Debian's format, with the notice (TARO_COPYRIGHT, read in
# CMakeLists.txt) and the licence's text from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _taro_license)
string(FIND "${_taro_license}" "Permission is hereby" _taro_at)
string(SUBSTRING "${_taro_license}" ${_taro_at} -1 _taro_license)
string(STRIP "${_taro_license}" _taro_license)
string(REPLACE "\n\n" "\n.\n" _taro_license "${_taro_license}")
string(REPLACE "\n" "\n " TARO_LICENSE_BODY " ${_taro_license}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${_taro_out}/copyright @ONLY)
install(FILES ${_taro_out}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page and the changelog, compressed as Debian keeps them (no time stamp).
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d "${TARO_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE TARO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PROJECT_SOURCE_DIR}/desktop/yokeyoke.6.in ${_taro_out}/yokeyoke.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${_taro_out}/changelog @ONLY)
find_program(TARO_GZIP gzip REQUIRED)
foreach(name yokeyoke.6 changelog)
  add_custom_command(OUTPUT ${_taro_out}/${name}.gz
                     COMMAND ${TARO_GZIP} -9nf -k ${_taro_out}/${name}
                     DEPENDS ${_taro_out}/${name} VERBATIM)
endforeach()
add_custom_target(package_files ALL DEPENDS ${_taro_out}/yokeyoke.6.gz ${_taro_out}/changelog.gz)
install(FILES ${_taro_out}/yokeyoke.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_taro_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
