# The native Windows build: the Win32 backend, the game and the backend's own tests.
enable_language(RC)

file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/win32/*.cpp)
add_library(taro_win32 STATIC ${WIN32_SOURCES})
target_compile_definitions(taro_win32 PUBLIC UNICODE _UNICODE)
target_link_libraries(taro_win32 PUBLIC taro_core user32 gdi32)

# The resource script takes the icon file that the build writes from the icon in the code
# and the version header that configure writes.
include(${CMAKE_CURRENT_LIST_DIR}/program_icon.cmake)
set(TARO_RC ${PROJECT_SOURCE_DIR}/app/yokeyoke.rc)
set_property(SOURCE ${TARO_RC} APPEND PROPERTY INCLUDE_DIRECTORIES ${TARO_ICON_DIR} ${TARO_GENERATED_DIR})
set_property(SOURCE ${TARO_RC} APPEND PROPERTY OBJECT_DEPENDS ${TARO_ICON_ICO})

add_executable(yokeyoke WIN32 ${PROJECT_SOURCE_DIR}/app/main_win32.cpp
               ${PROJECT_SOURCE_DIR}/app/command_line_win32.cpp ${TARO_RC})
target_link_libraries(yokeyoke PRIVATE taro_command_line taro_win32 shell32)
target_link_options(yokeyoke PRIVATE -municode $<$<CONFIG:Release,MinSizeRel>:-s>)
add_dependencies(yokeyoke program_icon)

if(TARO_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/win32 ${CMAKE_BINARY_DIR}/tests/win32)
  # The one tool of the Windows build: a won game under wine (scripts/test-wine-completion.sh).
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/goal_run ${CMAKE_BINARY_DIR}/tools/goal_run)
endif()
