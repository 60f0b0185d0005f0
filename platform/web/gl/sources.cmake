# The browser's GL 1.x, GLU and GLUT bitmap text, on WebGL (GLES2): the same sources build with em++ for
# the web and natively on Mesa for the picture comparison. Paths are relative to the project root.
set(ORBELLAN_WEB_GL_SOURCES
  platform/web/gl/batch.cpp
  platform/web/gl/state.cpp
  platform/web/gl/matrices.cpp
  platform/web/gl/textures.cpp
  platform/web/gl/quadrics.cpp
  platform/web/gl/bitmap_text.cpp
)

# orbellan_web_gl_glyphs(<target>): gives the target the glyph table of Helvetica 18, read back from the
# installed freeglut when the game is built: a small host program (built with the host's compiler, even
# in a cross build) draws each glyph under an X display (scripts/with-display starts Xvfb if none).
function(orbellan_web_gl_glyphs target)
  find_program(ORBELLAN_HOST_CXX NAMES c++ g++ clang++ PATHS /usr/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(dir ${PROJECT_BINARY_DIR}/generated/web_gl)
  set(tool ${dir}/helvetica_table)
  set(table ${dir}/helvetica18.inc)
  add_custom_command(
    OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${ORBELLAN_HOST_CXX} -O1 -o ${tool} ${PROJECT_SOURCE_DIR}/tools/fontgen/helvetica_table.cpp -lglut -lGL
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display ${tool} ${table}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/fontgen/helvetica_table.cpp
    COMMENT "Reading Helvetica 18 back from freeglut"
    VERBATIM)
  target_sources(${target} PRIVATE ${table})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
