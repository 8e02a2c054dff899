# Tests of the desktop backends, each added when its backend is built.
if(TARGET taro_qt)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/qt ${CMAKE_CURRENT_BINARY_DIR}/qt)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/wayland ${CMAKE_CURRENT_BINARY_DIR}/wayland)
endif()
