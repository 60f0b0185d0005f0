# The scripted game of the picture comparison built for the web, beside the game's page, with a page of its
# own (scripted.html) that can switch on one of the GL layer's deliberate faults. Included by cmake/web.cmake.
add_executable(orbellan_scripted_game ${PROJECT_SOURCE_DIR}/tests/web/scripted_game.cpp
  ${PROJECT_SOURCE_DIR}/tools/replay/state_digest.cpp)
target_link_libraries(orbellan_scripted_game PRIVATE orbellan_core)
set_target_properties(orbellan_scripted_game PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORBELLAN_WEB_DIR} SUFFIX .js
  LINK_DEPENDS "${web_assets}")
target_link_options(orbellan_scripted_game PRIVATE
  ${web_preload}
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_orbGlTestFault
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1)
add_custom_command(TARGET orbellan_scripted_game POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tests/web/scripted.html ${ORBELLAN_WEB_DIR}/scripted.html
  VERBATIM)
