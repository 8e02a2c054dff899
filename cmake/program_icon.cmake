# The program icon as files in the build tree, written from the icon in the code:
# TARO_ICON_PNG and TARO_ICON_ICO (Windows resources), and for Linux desktops a hicolor
# theme folder TARO_ICON_HICOLOR with the icon at each of TARO_ICON_SIZES, made by the
# target program_icon. A cross build makes the tool for the build machine first.
include_guard(GLOBAL)

set(TARO_ICON_DIR ${CMAKE_BINARY_DIR}/icon)
set(TARO_ICON_PNG ${TARO_ICON_DIR}/yokeyoke.png)
set(TARO_ICON_ICO ${TARO_ICON_DIR}/yokeyoke.ico)
set(TARO_ICON_HICOLOR ${TARO_ICON_DIR}/hicolor)

if(TARGET make_icon AND (NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR))
  set(_taro_icon_tool make_icon)
  set(_taro_icon_deps make_icon)
else()
  include(ExternalProject)
  set(_taro_host ${CMAKE_BINARY_DIR}/host-tools)
  set(_taro_icon_tool ${_taro_host}/tools/make_icon/make_icon)
  ExternalProject_Add(host_make_icon
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${_taro_host}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DTARO_TESTS=OFF -DTARO_BENCH=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${_taro_host} --target make_icon
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${_taro_icon_tool}
    BUILD_ALWAYS ON)
  # The tool's file too, so that the files are written again when the tool changes.
  set(_taro_icon_deps host_make_icon ${_taro_icon_tool})
endif()

add_custom_command(
  OUTPUT ${TARO_ICON_PNG} ${TARO_ICON_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARO_ICON_DIR}
  COMMAND ${_taro_icon_tool} ${TARO_ICON_PNG} ${TARO_ICON_ICO}
  DEPENDS ${_taro_icon_deps}
  COMMENT "Writing the program icon files"
  VERBATIM)

set(_taro_scaled_files)
set(_taro_scaled_commands)
if(NOT WIN32)
  foreach(size ${TARO_ICON_SIZES})
    set(dir ${TARO_ICON_HICOLOR}/${size}x${size}/apps)
    list(APPEND _taro_scaled_files ${dir}/yokeyoke.png)
    list(APPEND _taro_scaled_commands
         COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
         COMMAND ${_taro_icon_tool} --scaled ${size} ${dir}/yokeyoke.png)
  endforeach()
  add_custom_command(
    OUTPUT ${_taro_scaled_files}
    ${_taro_scaled_commands}
    DEPENDS ${_taro_icon_deps}
    COMMENT "Writing the program icon at its hicolor sizes"
    VERBATIM)
endif()
add_custom_target(program_icon ALL DEPENDS ${TARO_ICON_PNG} ${TARO_ICON_ICO} ${_taro_scaled_files})
