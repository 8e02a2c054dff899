# The Linux desktop backend on Qt 6 Widgets (X11 through xcb) and the game built on it.
find_package(X11)
if(NOT X11_FOUND OR NOT X11_xcb_FOUND)
  message(FATAL_ERROR "Qt backend: the Xlib and X11-xcb development files are missing "
                      "(Debian: libx11-dev). Configure with -DTARO_QT=OFF to build without it.")
endif()

file(GLOB QT_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../platform/qt/*.cpp
                                                ${CMAKE_CURRENT_LIST_DIR}/../platform/qt/x11/*.cpp
                                                ${CMAKE_CURRENT_LIST_DIR}/../platform/qt/wayland/*.cpp)
# The stacking mirror is its own library, built and tested also without Qt.
list(FILTER QT_BACKEND_SOURCES EXCLUDE REGEX "/stacking_order\\.cpp$")
add_library(taro_qt STATIC ${QT_BACKEND_SOURCES})
target_link_libraries(taro_qt PUBLIC taro_core Qt6::Widgets PRIVATE Qt6::GuiPrivate taro_x11_stacking X11::xcb X11::X11 xcb-shape xcb-composite xcb-xfixes xcb-xinput)

add_executable(yokeyoke ${CMAKE_CURRENT_LIST_DIR}/../app/main_qt.cpp)
target_link_libraries(yokeyoke PRIVATE taro_command_line taro_qt taro_core)
