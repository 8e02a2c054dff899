# The packages cpack makes (scripts/package.sh): a Debian package on Linux, a zip for
# Windows. Both take their contents from the install rules (cmake/install.cmake).
set(CPACK_PACKAGE_NAME yokeyoke)
set(CPACK_PACKAGE_VENDOR ${TARO_AUTHORS})
set(CPACK_PACKAGE_CONTACT ${TARO_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${TARO_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dodge the bombs on the top edge of the taskbar")
# Lines of at most 80 characters, as Debian's tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A tiny game played on the top edge of the taskbar. Every sprite (a stick"
  "figure, a push-button, a goal dot, bombs, a speech balloon and a start panel)"
  "is a shaped window of its own that stands free on the desktop."
  "The figure creeps left towards the goal dot while bombs fly in at head height;"
  "a press on the push-button makes the figure bend back so the bombs pass over"
  "it. The walk to the goal takes about two minutes. It runs on X11, and on"
  "Wayland through XWayland.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME yokeyoke-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARO_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The Japanese faces and the Latin ones metric-compatible with the game's fonts.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont, fonts-liberation")
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
include(CPack)
