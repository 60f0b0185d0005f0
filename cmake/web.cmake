# The web build: the same game code, the web side of platform/ with our own GLUT core, our GL 1.x and GLU
# over WebGL, built to WebAssembly by Debian's Emscripten. Included by the top-level CMakeLists.txt under
# emcmake (scripts/build-web). Output in the build directory's web/: the page (ours: index.html, page.js,
# orbellan.webmanifest, the icons), orbellan.js, orbellan.wasm and orbellan.data (the six assets, in the
# page's memory before the game starts).
#   ORBELLAN_WEB_PREFIX    where scripts/web-deps installed libjpeg-turbo for the web
#   ORBELLAN_HOST_ICONGEN  tools/icongen built for this machine, to paint the page's icons
set(ORBELLAN_WEB_PREFIX "" CACHE PATH "Prefix of the web libraries built by scripts/web-deps")
if(NOT EXISTS "${ORBELLAN_WEB_PREFIX}/lib/libjpeg.a")
  message(FATAL_ERROR "No web libraries in '${ORBELLAN_WEB_PREFIX}': run scripts/build-web")
endif()
set(ORBELLAN_HOST_ICONGEN "" CACHE FILEPATH "icongen built for the build machine")
if(NOT ORBELLAN_HOST_ICONGEN)
  message(FATAL_ERROR "ORBELLAN_HOST_ICONGEN is not set: run scripts/build-web")
endif()

add_compile_options(-Wall -Wextra -Wpedantic)

add_library(orbellan_web_libraries INTERFACE)
# Our GL/freeglut.h before anything of Emscripten's own GL headers.
target_include_directories(orbellan_web_libraries BEFORE INTERFACE
  ${PROJECT_SOURCE_DIR}/platform/web/include ${ORBELLAN_WEB_PREFIX}/include)
target_link_libraries(orbellan_web_libraries INTERFACE ${ORBELLAN_WEB_PREFIX}/lib/libjpeg.a)

include(${PROJECT_SOURCE_DIR}/platform/web/gl/sources.cmake)
list(TRANSFORM ORBELLAN_WEB_GL_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)

add_library(orbellan_core STATIC
  ${ORBELLAN_GAME_SOURCES}
  ${ORBELLAN_WEB_GL_SOURCES}
  platform/glut_error.cpp
  platform/sound_requests.cpp
  platform/picture_texture_stb.cpp
  platform/web/asset_file.cpp
  platform/web/display_wait.cpp
  platform/web/frame_pause.cpp
  platform/web/gamepad.cpp
  platform/web/glut.cpp
  platform/web/hidden_window.cpp
  platform/web/process_guard.cpp
  platform/web/shader_cache.cpp
  platform/web/sound.cpp
  platform/web/standard_output.cpp
  platform/web/threads.cpp
  platform/web/typed_key.cpp
  platform/web/key_repeat.cpp
  platform/web/window_identity.cpp
  platform/web/play_interruption.cpp
)
target_include_directories(orbellan_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
set_source_files_properties(platform/picture_texture_stb.cpp PROPERTIES INCLUDE_DIRECTORIES /usr/include/stb)
target_link_libraries(orbellan_core PUBLIC orbellan_web_libraries)

set(ORBELLAN_WEB_ASSETS Laser.wav EnergyBang.wav Destruct.wav moonmap1k.jpg earthmap1k.jpg sunmap.jpg)
set(web_assets)
foreach(asset ${ORBELLAN_WEB_ASSETS})
  list(APPEND web_assets ${PROJECT_SOURCE_DIR}/assets/${asset})
endforeach()
set(ORBELLAN_WEB_DIR ${PROJECT_BINARY_DIR}/web)

# The game's page: main, the page's read-only hook, what the page tells the game, and the replay digest
# it shows.
add_executable(orbellan app/main.cpp platform/web/page_hook.cpp platform/web/page_events.cpp
  tools/replay/state_digest.cpp)
target_link_libraries(orbellan PRIVATE orbellan_core)
set_target_properties(orbellan PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORBELLAN_WEB_DIR} SUFFIX .js
  LINK_DEPENDS "${web_assets};${PROJECT_SOURCE_DIR}/platform/web/glut_exit.js")
set(web_preload)
foreach(asset ${web_assets})
  get_filename_component(name ${asset} NAME)
  list(APPEND web_preload "SHELL:--preload-file ${asset}@/${name}")
endforeach()
target_link_options(orbellan PRIVATE
  ${web_preload}
  # Esc ends the game with its status, which the page is told (Module.onExit).
  -sEXIT_RUNTIME=1
  "SHELL:--post-js ${PROJECT_SOURCE_DIR}/platform/web/glut_exit.js"
  # The planet maps are decoded whole at start-up.
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # The page calls main once everything is in place, and lets the game play on the player's first gesture.
  -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,callMain
  # Nothing of the page's runtime is made from a string at run time: a site's security policy need allow
  # no eval, only the compiling of WebAssembly.
  -sDYNAMIC_EXECUTION=0
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  )
add_custom_command(TARGET orbellan POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSCRIPT=${ORBELLAN_WEB_DIR}/orbellan.js -DDATA=${ORBELLAN_WEB_DIR}/orbellan.data
    -P ${PROJECT_SOURCE_DIR}/cmake/web_package_id.cmake
  VERBATIM)

# The pages are ours, copied beside the programs whenever they change.
set(ORBELLAN_PAGE_FILES index.html page.js orbellan.webmanifest)
foreach(file ${ORBELLAN_PAGE_FILES} replay.html)
  add_custom_command(OUTPUT ${ORBELLAN_WEB_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/platform/web/page/${file} ${ORBELLAN_WEB_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/page/${file}
    VERBATIM)
endforeach()
# The page's icons, painted from the game's own icon art as the desktop's are: the tab's and the home
# screen's (the manifest's).
set(ORBELLAN_PAGE_ICON_SIZES 32 192 512)
set(page_icons)
set(icon_copies)
foreach(size ${ORBELLAN_PAGE_ICON_SIZES})
  list(APPEND page_icons ${ORBELLAN_WEB_DIR}/icon-${size}.png)
  list(APPEND icon_copies COMMAND ${CMAKE_COMMAND} -E copy
    ${PROJECT_BINARY_DIR}/page-icons/hicolor/${size}x${size}/apps/orbellan.png ${ORBELLAN_WEB_DIR}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${page_icons}
  COMMAND ${ORBELLAN_HOST_ICONGEN} ${PROJECT_BINARY_DIR}/page-icons ${ORBELLAN_PAGE_ICON_SIZES}
  ${icon_copies}
  DEPENDS ${ORBELLAN_HOST_ICONGEN}
  COMMENT "Painting the page's icons"
  VERBATIM)
list(TRANSFORM ORBELLAN_PAGE_FILES PREPEND ${ORBELLAN_WEB_DIR}/)
add_custom_target(orbellan_page DEPENDS ${ORBELLAN_PAGE_FILES} ${page_icons})
add_dependencies(orbellan orbellan_page)

# The replay driver in a page of its own (replay.html): the script and its options in the address
# (?script=fight.txt&assets=assets), the digest lines into window.orbellanReplay. The replay scripts are
# in the page's memory at /, the six assets in /assets.
if(EXISTS ${PROJECT_SOURCE_DIR}/tools/replay/main.cpp)
  file(GLOB replay_scripts ${PROJECT_SOURCE_DIR}/tests/replay/*.txt ${PROJECT_SOURCE_DIR}/tools/replay/*.txt)
  set(replay_preload)
  foreach(file ${replay_scripts})
    get_filename_component(name ${file} NAME)
    list(APPEND replay_preload "SHELL:--preload-file ${file}@/${name}")
  endforeach()
  foreach(asset ${web_assets})
    get_filename_component(name ${asset} NAME)
    list(APPEND replay_preload "SHELL:--preload-file ${asset}@/assets/${name}")
  endforeach()
  add_executable(orbellan_replay
    tools/replay/main.cpp
    tools/replay/frame_driver.cpp
    tools/replay/invariants.cpp
    tools/replay/pin_gl_driver_none.cpp
    tools/replay/random_input.cpp
    tools/replay/replay_script.cpp
    tools/replay/state_digest.cpp)
  target_link_libraries(orbellan_replay PRIVATE orbellan_core)
  set_target_properties(orbellan_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORBELLAN_WEB_DIR} SUFFIX .js
    LINK_DEPENDS "${web_assets};${replay_scripts};${PROJECT_SOURCE_DIR}/platform/web/glut_exit.js")
  target_link_options(orbellan_replay PRIVATE
    ${replay_preload}
    -sEXIT_RUNTIME=1
    "SHELL:--post-js ${PROJECT_SOURCE_DIR}/platform/web/glut_exit.js"
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    )
  add_custom_command(TARGET orbellan_replay POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${ORBELLAN_WEB_DIR}/orbellan_replay.js
      -DDATA=${ORBELLAN_WEB_DIR}/orbellan_replay.data -P ${PROJECT_SOURCE_DIR}/cmake/web_package_id.cmake
    VERBATIM)
  add_custom_target(orbellan_replay_page DEPENDS ${ORBELLAN_WEB_DIR}/replay.html)
  add_dependencies(orbellan_replay orbellan_replay_page)
endif()

# The scripted game of the picture comparison (scripts/test-web).
include(${PROJECT_SOURCE_DIR}/tests/web/web.cmake OPTIONAL)
