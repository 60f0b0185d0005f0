# The browser's GL 1.x, GLU and GLUT bitmap text, on WebGL (GLES2): the same sources build with em++ for
# the web and natively on Mesa for the picture comparison. Paths are relative to the project root; a
# target that builds them also needs platform/web/include first on its include path.
set(ORBELLAN_WEB_GL_SOURCES
  platform/web/gl/batch.cpp
  platform/web/gl/state.cpp
  platform/web/gl/matrices.cpp
  platform/web/gl/textures.cpp
  platform/web/gl/quadrics.cpp
  platform/web/gl/bitmap_text.cpp
)

# The glyph table of Helvetica 18 is read back from the installed freeglut when the game is built: a small
# host program (built with the host's compiler, even in a cross build) draws each glyph under an X display
# (scripts/with-display starts Xvfb if there is none). The bitmap text's source waits for it.
find_program(ORBELLAN_HOST_CXX NAMES c++ g++ clang++ PATHS /usr/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(orbellan_glyph_dir ${CMAKE_CURRENT_BINARY_DIR}/generated/web_gl)
set(orbellan_glyph_tool ${orbellan_glyph_dir}/helvetica_table)
set(orbellan_glyph_table ${orbellan_glyph_dir}/helvetica18.inc)
add_custom_command(
  OUTPUT ${orbellan_glyph_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${orbellan_glyph_dir}
  COMMAND ${ORBELLAN_HOST_CXX} -O1 -o ${orbellan_glyph_tool} ${PROJECT_SOURCE_DIR}/tools/fontgen/helvetica_table.cpp
    -lglut -lGL
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display ${orbellan_glyph_tool} ${orbellan_glyph_table}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/fontgen/helvetica_table.cpp
  COMMENT "Reading Helvetica 18 back from freeglut"
  VERBATIM)
set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/web/gl/bitmap_text.cpp PROPERTIES
  OBJECT_DEPENDS ${orbellan_glyph_table}
  INCLUDE_DIRECTORIES ${orbellan_glyph_dir})
