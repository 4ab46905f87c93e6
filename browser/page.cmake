# The browser build's program and page: deadmiles as WebAssembly (deadmiles.js, .wasm), the
# content packed into deadmiles.data, and the page, all in DM_WEB_OUT (build/web/).
if(NOT DEFINED DM_WEB_OUT)
  set(DM_WEB_OUT ${CMAKE_BINARY_DIR}/page)
endif()
set_target_properties(deadmiles PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DM_WEB_OUT} SUFFIX ".js")
set(dm_fonts /usr/share/fonts/truetype/dejavu)
target_link_options(deadmiles PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  # The frame loop hands control back to the browser each frame from inside Client::Run.
  -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_STACK_SIZE=65536
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/browser/pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/browser/library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${dm_fonts}/DejaVuSans.ttf@${dm_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${dm_fonts}/DejaVuSans-Bold.ttf@${dm_fonts}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${dm_fonts}/DejaVuSans-Oblique.ttf@${dm_fonts}/DejaVuSans-Oblique.ttf"
  "SHELL:--preload-file ${dm_fonts}/DejaVuSans-BoldOblique.ttf@${dm_fonts}/DejaVuSans-BoldOblique.ttf")
set_property(TARGET deadmiles APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/browser/pre.js
  ${CMAKE_SOURCE_DIR}/browser/library.js)
# The packed content follows the files it holds.
file(GLOB_RECURSE dm_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET deadmiles APPEND PROPERTY LINK_DEPENDS ${dm_content})
# Copied again whenever it changes (CMake re-runs for it).
configure_file(${CMAKE_SOURCE_DIR}/browser/index.html ${DM_WEB_OUT}/index.html COPYONLY)

# Emscripten 3.1.6's clang crashes splitting some coroutines at -O2 and above when C++
# exceptions are on; the files that hold coroutines are compiled at -O1.
foreach(layer engine framework game demo client)
  file(GLOB_RECURSE dm_sources ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  foreach(src ${dm_sources})
    file(STRINGS ${src} dm_coroutine REGEX "co_await|co_yield|co_return" LIMIT_COUNT 1)
    if(dm_coroutine)
      set_property(SOURCE ${src} APPEND PROPERTY COMPILE_OPTIONS -O1)
    endif()
  endforeach()
endforeach()
