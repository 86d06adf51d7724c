# What keeps a clean build short on a small machine (CI may have two cores).
#
# Precompiled headers (on by default; -DCORVANE_PCH=OFF to compare): at -O0 most of a translation unit's time goes to
# parsing Qt's headers, so every target reuses one precompiled header instead
# of parsing them again (test programs another one that adds GoogleTest and
# QtTest). GCC takes a header built with another target's defines and
# -fPIC/-fPIE; -Winvalid-pch says so if one is ever refused.
option(CORVANE_PCH "Share precompiled Qt headers between all targets" ON)

# The linker: some sixty sanitizer test programs link in a third of the time
# with lld.
find_program(CORVANE_LLD ld.lld)
if(CORVANE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# ccache hashes a precompiled header only with this sloppiness; set here so
# that a machine without a ccache configuration (CI) caches as well.
if(CORVANE_CCACHE AND CMAKE_CXX_COMPILER_LAUNCHER STREQUAL CORVANE_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CORVANE_CCACHE})
endif()

set(CORVANE_PCH_HEADERS
    <QApplication> <QByteArray> <QColor> <QCoreApplication> <QDebug> <QDir> <QEvent> <QFile> <QFont>
    <QHBoxLayout> <QHash> <QImage> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QKeyEvent>
    <QLabel> <QList> <QMap> <QMouseEvent> <QObject> <QPainter> <QPainterPath> <QPointer> <QPushButton>
    <QString> <QStringList> <QTimer> <QUrl> <QVBoxLayout> <QVariant> <QWidget>
    <algorithm> <functional> <map> <memory> <optional> <string> <utility> <vector>)

if(CORVANE_PCH)
  add_compile_options(-Winvalid-pch)
  # Only Qt's include folders, not its targets: those define QT_NETWORK_LIB and
  # the like, and GCC refuses a header built with a macro that the using
  # target lacks (the engine, the plug-in and the tools link less of Qt).
  set(CORVANE_PCH_INCLUDES $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>
                           $<TARGET_PROPERTY:Qt6::Network,INTERFACE_INCLUDE_DIRECTORIES>)
  add_library(corvane_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
  target_include_directories(corvane_pch SYSTEM PRIVATE ${CORVANE_PCH_INCLUDES})
  target_precompile_headers(corvane_pch PRIVATE ${CORVANE_PCH_HEADERS})
  # The one define every Qt target carries outside Debug builds; without it GCC
  # refuses the header in RelWithDebInfo and Release builds.
  target_compile_definitions(corvane_pch PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  set_target_properties(corvane_pch PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
endif()

# Gives each target below `dir` that has no precompiled header of its own
# the shared one. Called once every folder is added.
function(corvane_share_precompiled_header dir)
  if(NOT CORVANE_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND NOT reused AND NOT own AND NOT target MATCHES "_pch$")
      target_precompile_headers(${target} REUSE_FROM corvane_pch)
      # The shared header names widget and network headers even where a target links less.
      target_include_directories(${target} SYSTEM PRIVATE ${CORVANE_PCH_INCLUDES})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    corvane_share_precompiled_header(${folder})
  endforeach()
endfunction()
