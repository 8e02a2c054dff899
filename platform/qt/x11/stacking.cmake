# The X layer's plain data, the mirror of the root's stacking order and the settings
# manager's list: plain C++ with no X or toolkit header, so the
# core build compiles and tests it as well as the Qt one.
add_library(taro_x11_stacking STATIC ${CMAKE_CURRENT_LIST_DIR}/stacking_order.cpp
            ${CMAKE_CURRENT_LIST_DIR}/xsettings_bytes.cpp)
target_include_directories(taro_x11_stacking PUBLIC ${PROJECT_SOURCE_DIR})
