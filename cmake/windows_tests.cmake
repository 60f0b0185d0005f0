# The unit tests that do not depend on the platform, built for Windows and run through
# CMAKE_CROSSCOMPILING_EMULATOR (tests/windows/wine_run: Wine in the throwaway prefix that
# scripts/test-windows makes). The drawing tests draw into a GLUT window of Wine's on the test display.
include(GoogleTest)

add_library(orbellan_windows_gtest INTERFACE)
target_include_directories(orbellan_windows_gtest INTERFACE ${ORBELLAN_WINDOWS_PREFIX}/include)
target_link_libraries(orbellan_windows_gtest INTERFACE ${ORBELLAN_WINDOWS_PREFIX}/lib/libgtest.a)

set(tests ${PROJECT_SOURCE_DIR}/tests)
add_library(orbellan_testsupport STATIC ${tests}/support/gl_context.cpp
  ${PROJECT_SOURCE_DIR}/tools/replay/pin_gl_driver_none.cpp ${tests}/support/window_system_none.cpp
  ${tests}/support/feedback.cpp ${tests}/support/test_pictures.cpp)
target_link_libraries(orbellan_testsupport PUBLIC orbellan_core orbellan_windows_gtest)
target_include_directories(orbellan_testsupport PUBLIC ${tests})
target_compile_definitions(orbellan_testsupport PUBLIC
  ORBELLAN_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets"
  ORBELLAN_BINARY_DIR="${PROJECT_BINARY_DIR}"
  ORBELLAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The game's rules, drawing and icon: no test here reaches past the game's own code and GL.
set(orbellan_windows_unit_tests
  random icon_art game_state collisions bursts recharge laser_fire enemy_waves new_game mouse gamepad
  frame stars planets particles smoke picture_texture)
foreach(test ${orbellan_windows_unit_tests})
  add_executable(${test}_test ${tests}/${test}_test.cpp)
  target_link_libraries(${test}_test PRIVATE orbellan_testsupport ${ORBELLAN_WINDOWS_PREFIX}/lib/libgtest_main.a
    orbellan_windows_gtest)
  gtest_discover_tests(${test}_test
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS windows)
endforeach()
# The Windows pad test reads pads from a stand-in for the system's xinput1_4.dll, built beside it, which
# Windows and Wine take from the program's own directory before their own. Both stay in a directory of their
# own, away from orbellan.exe.
add_library(xinput_stand_in SHARED ${tests}/windows/xinput_stand_in.cpp)
set_target_properties(xinput_stand_in PROPERTIES PREFIX "" OUTPUT_NAME xinput1_4
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/pad_stand_in)
add_executable(xinput_pad_test ${tests}/windows/xinput_pad_test.cpp)
set_target_properties(xinput_pad_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/pad_stand_in)
target_link_libraries(xinput_pad_test PRIVATE orbellan_testsupport ${ORBELLAN_WINDOWS_PREFIX}/lib/libgtest_main.a
  orbellan_windows_gtest)
add_dependencies(xinput_pad_test xinput_stand_in)
gtest_discover_tests(xinput_pad_test
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 120
  PROPERTIES TIMEOUT 300 LABELS windows)
list(APPEND orbellan_windows_unit_tests xinput_pad)

add_custom_target(windows_unit_tests)
list(TRANSFORM orbellan_windows_unit_tests APPEND _test OUTPUT_VARIABLE orbellan_windows_unit_test_targets)
add_dependencies(windows_unit_tests ${orbellan_windows_unit_test_targets})
