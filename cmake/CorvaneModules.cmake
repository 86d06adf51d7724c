# One static library per app folder, so that a folder builds and tests on its own.
# Every .cpp/.h below the calling folder belongs to it; adding a file needs no CMake edit.
#   corvane_app_module(NAME DEPS lib...)
#
# CORVANE_SHARED_MODULES makes each folder a shared library instead, and the app
# library links them rather than taking their objects. The sanitizer test build
# uses it: statically linked, each of some eighty test programs carried the whole
# app with its sanitizer data (about 150 MB each, 5 GB in all), more than a
# small CI disk holds; shared, the app is on disk once and programs link faster.
# Makes the target's moc step follow a globbed source list. With Ninja the
# step reruns only when a file it read last time changes, and a header that a
# new glob result brings in is not among them, nor is the target's changed
# list (AUTOGEN_TARGET_DEPENDS only orders the step, in CMake 3.25): the new
# header's Q_OBJECT class would lack its moc code ("undefined reference to
# vtable") until the build folder is made anew. So the list goes into a
# header of the target, which the step reads and which is rewritten only when
# the list changes.
#   corvane_moc_follows(TARGET sources...)
function(corvane_moc_follows target)
  list(TRANSFORM ARGN PREPEND "// ")
  list(JOIN ARGN "\n" listed)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.h)
  file(CONFIGURE OUTPUT ${listing} CONTENT "// The files of ${target}, made at configure time.\n${listed}\n")
  target_sources(${target} PRIVATE ${listing})
endfunction()

option(CORVANE_SHARED_MODULES "Build each app folder as a shared library (test builds)" OFF)
if(CORVANE_SHARED_MODULES)
  set(CORVANE_MODULE_TYPE SHARED)
else()
  set(CORVANE_MODULE_TYPE STATIC)
endif()

function(corvane_app_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/CMakeFiles/")
  if(NOT sources MATCHES "\\.cpp")
    # A folder that has no code yet still makes its library, so dependents link.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/empty_module.cpp "// no code yet\n")
    list(APPEND sources ${CMAKE_CURRENT_BINARY_DIR}/empty_module.cpp)
  endif()
  add_library(corvane_${name} ${CORVANE_MODULE_TYPE} ${sources})
  corvane_moc_follows(corvane_${name} ${sources})
  target_include_directories(corvane_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/app ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(corvane_${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network ${ARG_DEPS})
  if(NOT CORVANE_SHARED_MODULES)
    # The folders end up in the one app library, whose only callers outside
    # it are the host's entry and the start-up benchmark: its other names stay
    # inside, so the program does not look thousands of them up when it starts.
    set_target_properties(corvane_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVANE_APP_MODULES corvane_${name})
endfunction()

# One test program per *_test.cpp of the calling folder, each run by CTest offscreen.
#   corvane_test_folder(DEPS lib... [ENV VAR=value...] [TIMEOUT seconds] [NO_PCH])
# NO_PCH: the folder's programs define macros the shared precompiled header was
# built without (GStreamer's -pthread defines _REENTRANT), so GCC would refuse it.
function(corvane_test_folder)
  cmake_parse_arguments(ARG "NO_PCH" "TIMEOUT" "DEPS;ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(test ${tests})
    get_filename_component(base ${test} NAME_WE)
    set(target ${prefix}_${base})
    add_executable(${target} ${test} ${helpers})
    corvane_moc_follows(${target} ${test} ${helpers})
    target_link_libraries(${target} PRIVATE corvane_test_support ${ARG_DEPS})
    if(ARG_NO_PCH)
      set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
    elseif(TARGET corvane_test_pch)
      target_precompile_headers(${target} REUSE_FROM corvane_test_pch)
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVANE_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;${ARG_ENV}")
  endforeach()
endfunction()
