# One library per source folder (or folders), built from every source file in them, so that a
# new file needs no edit here. Static, but shared in the sanitized build, where each of the
# many test programs would otherwise carry its own copy of the whole tree. STATIC keeps a
# library static (test support: it carries GoogleTest's state, which must exist once). Each is also known as Kalvora::<name>. Libraries
# publish src/ alone; a test support library names its own folder with INCLUDE.
function(kalvora_module name)
  cmake_parse_arguments(M "STATIC" "" "DIRS;DEPS;INCLUDE;EXCLUDE" ${ARGN})
  set(kind ${KALVORA_LIBRARY_KIND})
  if(M_STATIC)
    set(kind STATIC)
  endif()
  set(srcs)
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  # EXCLUDE names sub-folders that another library builds.
  foreach(dir ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(srcs)
    add_library(${name} ${kind} ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src ${M_INCLUDE})
  target_link_libraries(${name} ${scope} ${M_DEPS})
  add_library(Kalvora::${name} ALIAS ${name})
endfunction()

# A program from every .cpp of one folder, reading the tree's headers and source files (start
# scripts, tables) through KALVORA_SOURCE_ROOT, without relying on __FILE__. False in `made`
# when the folder holds no source.
function(kalvora_folder_program name dir made)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  set(${made} FALSE PARENT_SCOPE)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${ARGN})
  target_compile_definitions(${name} PRIVATE KALVORA_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  set(${made} TRUE PARENT_SCOPE)
endfunction()

# One GoogleTest program per test folder (all .cpp in it), registered with ctest.
function(kalvora_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  kalvora_folder_program(${name} ${dir} made)
  if(made)
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# A benchmark program from every .cpp of one bench folder.
function(kalvora_bench name dir)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  kalvora_folder_program(${name} ${dir} made ${PROJECT_SOURCE_DIR}/bench)
  if(made)
    target_link_libraries(${name} PRIVATE ${B_DEPS} kalvora_bench_alloc benchmark::benchmark)
  endif()
endfunction()

# The built-in default font's face, copied into "Fonts" of a program folder (the application
# package folder the engine reads beside the program).
function(kalvora_builtin_font folder)
  configure_file(${KALVORA_DEFAULT_FONT_FILE} ${folder}/Fonts/DejaVuSans.ttf COPYONLY)
endfunction()
