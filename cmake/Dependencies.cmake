find_package(Threads REQUIRED)
if(KALVORA_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KALVORA_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(KALVORA_TOOLS OR KALVORA_TESTS)
  # The tools' option parser (header-only).
  find_package(CLI11 REQUIRED)
endif()
find_package(glm REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(tsl-ordered-map REQUIRED)

pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBLZMA REQUIRED IMPORTED_TARGET liblzma)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# The built-in default font's face (DejaVu Sans, fonts-dejavu-core). The build copies it into
# the "Fonts" folder beside the player, the tests and the benchmarks (kalvora_builtin_font).
find_file(KALVORA_DEFAULT_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The Lua 5.1 builds of lua-cjson and LuaSocket, linked statically against LuaJIT (their
# pkg-config files would pull in a second Lua VM, so they are not used).
find_library(LUA_CJSON_LIB NAMES liblua5.1-cjson.a REQUIRED)
find_library(LUA_SOCKET_LIB NAMES liblua5.1-socket.a REQUIRED)
find_library(LUA_MIME_LIB NAMES liblua5.1-mime.a REQUIRED)
add_library(kalvora_lua_natives INTERFACE)
target_link_libraries(kalvora_lua_natives INTERFACE ${LUA_CJSON_LIB} ${LUA_SOCKET_LIB} ${LUA_MIME_LIB} PkgConfig::LUAJIT)
