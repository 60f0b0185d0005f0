# The Windows build: the same game code, the Windows side of platform/, and static libraries throughout so
# that orbellan.exe needs nothing beside it but its six data files. Included by the top-level
# CMakeLists.txt when cross-compiling for Windows.
#   ORBELLAN_WINDOWS_PREFIX       where scripts/windows-deps installed freeglut, libjpeg-turbo and GoogleTest
#   ORBELLAN_HOST_ICON_FILE_TOOL  tools/icongen/icon_file built for this machine, to paint orbellan.ico
set(ORBELLAN_WINDOWS_PREFIX "" CACHE PATH "Prefix of the Windows libraries built by scripts/windows-deps")
set(ORBELLAN_HOST_ICON_FILE_TOOL "" CACHE FILEPATH "icon_file built for the build machine")
if(NOT EXISTS "${ORBELLAN_WINDOWS_PREFIX}/lib/libfreeglut_static.a")
  message(FATAL_ERROR "No Windows libraries in '${ORBELLAN_WINDOWS_PREFIX}': run scripts/build-windows")
endif()

add_compile_options(-Wall -Wextra -Wpedantic)
# No time stamp in the program's header: one commit builds the same bytes every time.
add_link_options(-static -Wl,--no-insert-timestamp)

add_library(orbellan_windows_libraries INTERFACE)
target_include_directories(orbellan_windows_libraries INTERFACE ${ORBELLAN_WINDOWS_PREFIX}/include)
# GLUT linked in, not from a DLL.
target_compile_definitions(orbellan_windows_libraries INTERFACE FREEGLUT_STATIC)
target_link_libraries(orbellan_windows_libraries INTERFACE
  ${ORBELLAN_WINDOWS_PREFIX}/lib/libfreeglut_static.a
  ${ORBELLAN_WINDOWS_PREFIX}/lib/libjpeg.a
  glu32 opengl32 gdi32 winmm)

add_library(orbellan_core STATIC
  ${ORBELLAN_GAME_SOURCES}
  platform/icon_art.cpp
  platform/glut_error.cpp
  platform/sound_requests.cpp
  platform/picture_texture_stb.cpp
  platform/windows/asset_file.cpp
  platform/windows/display_wait.cpp
  platform/windows/frame_pause.cpp
  platform/windows/gamepad.cpp
  platform/windows/hidden_window.cpp
  platform/windows/process_guard.cpp
  platform/windows/shader_cache.cpp
  platform/windows/sound.cpp
  platform/windows/standard_output.cpp
  platform/windows/threads.cpp
  platform/windows/typed_key.cpp
  platform/windows/key_repeat.cpp
  platform/windows/window_identity.cpp
  platform/play_interruption_none.cpp
)
target_include_directories(orbellan_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# Debian's stb_image for the texture loader; the directory holds nothing but the stb headers.
set_source_files_properties(platform/picture_texture_stb.cpp PROPERTIES INCLUDE_DIRECTORIES /usr/include/stb)
target_link_libraries(orbellan_core PUBLIC orbellan_windows_libraries)

# The icon and the version information, compiled into the program.
if(NOT ORBELLAN_HOST_ICON_FILE_TOOL)
  message(FATAL_ERROR "ORBELLAN_HOST_ICON_FILE_TOOL is not set: run scripts/build-windows")
endif()
set(ORBELLAN_ICON_FILE ${PROJECT_BINARY_DIR}/generated/orbellan.ico)
add_custom_command(
  OUTPUT ${ORBELLAN_ICON_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND ${ORBELLAN_HOST_ICON_FILE_TOOL} ${ORBELLAN_ICON_FILE} 16 24 32 48 64 128
  DEPENDS ${ORBELLAN_HOST_ICON_FILE_TOOL}
  COMMENT "Painting the program's icon"
  VERBATIM)
string(REPLACE "." "," ORBELLAN_VERSION_COMMAS "${ORBELLAN_VERSION}")
string(REGEX MATCHALL "," version_commas "${ORBELLAN_VERSION_COMMAS}")
list(LENGTH version_commas version_parts)
foreach(part RANGE ${version_parts} 2)
  string(APPEND ORBELLAN_VERSION_COMMAS ",0")
endforeach()
configure_file(platform/windows/orbellan.rc.in ${PROJECT_BINARY_DIR}/generated/orbellan.rc @ONLY)
set_source_files_properties(${PROJECT_BINARY_DIR}/generated/orbellan.rc PROPERTIES OBJECT_DEPENDS ${ORBELLAN_ICON_FILE})

# A program of the Windows desktop: started from a menu it opens no console. What it writes to its standard
# streams still reaches a console or a file that started it with them.
add_executable(orbellan WIN32 app/main.cpp ${PROJECT_BINARY_DIR}/generated/orbellan.rc)
target_link_libraries(orbellan PRIVATE orbellan_core)

if(ORBELLAN_TESTS)
  enable_testing()
  include(${CMAKE_CURRENT_LIST_DIR}/windows_tests.cmake)
  include(${PROJECT_SOURCE_DIR}/packaging/windows/tests.cmake)
endif()
