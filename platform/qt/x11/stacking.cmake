# The mirror of the root's stacking order: plain C++ with no X or toolkit header, so the
# core build compiles and tests it as well as the Qt one.
add_library(taro_x11_stacking STATIC ${CMAKE_CURRENT_LIST_DIR}/stacking_order.cpp)
target_include_directories(taro_x11_stacking PUBLIC ${PROJECT_SOURCE_DIR})
