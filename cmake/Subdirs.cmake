# Adds every immediate subfolder of DIR that has a CMakeLists.txt, in name order, so that
# each concern owns its own build file and no one edits a shared list to add one.
function(add_all_subdirectories dir)
  if(dir STREQUAL "")
    set(base ${CMAKE_CURRENT_SOURCE_DIR})
    set(prefix "")
  else()
    set(base ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    set(prefix "${dir}/")
  endif()
  if(NOT IS_DIRECTORY ${base})
    return()
  endif()
  if(EXISTS ${base}/CMakeLists.txt AND NOT dir STREQUAL "")
    add_subdirectory(${dir})
    return()
  endif()
  file(GLOB children RELATIVE ${base} CONFIGURE_DEPENDS ${base}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${base}/${child} AND EXISTS ${base}/${child}/CMakeLists.txt)
      add_subdirectory(${prefix}${child})
    endif()
  endforeach()
endfunction()

# playshelf_library(NAME [DEPS ...]): a static library of every .cpp under the calling folder.
function(playshelf_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A subfolder with its own build file is a library of its own.
  file(GLOB_RECURSE nested LIST_DIRECTORIES false CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(file IN LISTS nested)
    get_filename_component(folder ${file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    # A concern whose sources have not landed yet still links.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# playshelf_test(NAME [DEPS ...]): one GoogleTest binary of every .cpp in the calling folder.
function(playshelf_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A test folder whose sources have not been written yet adds nothing.
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # What tests share (temporary folders, runs of the built program, dump readers) is linked
  # into every test, so a test folder that uses a shared fixture needs no extra line.
  target_link_libraries(${name} PRIVATE playshelf_test_support)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    PLAYSHELF_RESOURCE_ROOT="${PLAYSHELF_RESOURCE_ROOT}"
    PLAYSHELF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
