# The Windows packages' tests, in the Windows build's suite (label windows), included by the Windows build
# when its tests are on:
#   windows.installer              the installer under Wine in a throwaway prefix: silent install, the game
#                                  started as its shortcut starts it, silent uninstall leaving nothing; an
#                                  install into a chosen folder, installed over and moved, then uninstalled
#   windows.packages_build         scripts/package-windows on a clone of the last commit ...
#   windows.packages_reproducible  ... and on another clone a minute later as another user: the same bytes
# The last two need a git checkout, whose last commit dates the zip; they share the Windows libraries
# scripts/windows-deps built for this tree.
set(windows_package_tests ${PROJECT_SOURCE_DIR}/tests/windows)
add_test(NAME windows.installer
  COMMAND bash ${windows_package_tests}/installer.sh $<TARGET_FILE:orbellan> ${ORBELLAN_ICON_FILE})
set_tests_properties(windows.installer PROPERTIES LABELS windows TIMEOUT 600)
if(EXISTS ${PROJECT_SOURCE_DIR}/.git)
  set(windows_release_out ${PROJECT_BINARY_DIR}/release-check)
  add_test(NAME windows.packages_build COMMAND bash ${windows_package_tests}/installer_reproducible.sh
    first ${PROJECT_SOURCE_DIR} ${windows_release_out})
  add_test(NAME windows.packages_reproducible COMMAND bash ${windows_package_tests}/installer_reproducible.sh
    second ${PROJECT_SOURCE_DIR} ${windows_release_out})
  set_tests_properties(windows.packages_build PROPERTIES FIXTURES_SETUP orbellan_windows_packages)
  set_tests_properties(windows.packages_reproducible PROPERTIES FIXTURES_REQUIRED orbellan_windows_packages)
  # scripts/package-windows installs what is missing first; inside the suite nothing may touch the package
  # manager, which could be at work for someone else.
  set_tests_properties(windows.packages_build windows.packages_reproducible PROPERTIES LABELS windows TIMEOUT 900
    ENVIRONMENT ORBELLAN_DEPS_INSTALLED=1)
endif()
