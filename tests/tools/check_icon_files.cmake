# Writes the icon files, decodes each with ImageMagick and compares with the raw pixels.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} ${WORK}/icon.png ${WORK}/icon.ico ${WORK}/icon.rgba
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_icon failed: ${rc}")
endif()
file(SHA256 ${WORK}/icon.rgba want)
foreach(kind png ico)
  execute_process(COMMAND ${CONVERT} ${WORK}/icon.${kind} -depth 8 rgba:${WORK}/back.${kind}.rgba
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot decode the ${kind} file")
  endif()
  file(SHA256 ${WORK}/back.${kind}.rgba got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "the ${kind} file does not decode to the icon's pixels")
  endif()
endforeach()
