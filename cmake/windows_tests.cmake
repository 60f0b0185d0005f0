# The unit tests that do not depend on the platform, built for Windows and run through
# CMAKE_CROSSCOMPILING_EMULATOR (tests/windows/wine_run: Wine in the suite's throwaway prefix).
