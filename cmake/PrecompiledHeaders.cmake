# Precompiled headers: the Qt, standard and GoogleTest headers nearly every file
# includes are parsed once per kind of target, not once per file. Each kind is
# built once by a small origin target and shared by every target of that kind
# (REUSE_FROM). A target's kind follows the Qt modules it compiles against, so a
# library on Qt Core alone never sees a widget header through its precompiled one.
#
# lw_apply_precompiled_headers() runs after every folder is added and gives each
# target of the build its kind; new libraries, tests and programs need nothing.

set(LW_PCH_HEADERS_core
    <algorithm> <array> <functional> <memory> <optional> <string> <utility> <vector>
    <QByteArray> <QChar> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo>
    <QHash> <QList> <QObject> <QPointer> <QRegularExpression> <QString> <QStringList>
    <QTemporaryDir> <QTimer> <QUrl> <QVariant>)
set(LW_PCH_HEADERS_gui ${LW_PCH_HEADERS_core}
    <QClipboard> <QColor> <QFont> <QGuiApplication> <QImage> <QKeyEvent> <QMimeData>
    <QPainter> <QRect>)
set(LW_PCH_HEADERS_widgets ${LW_PCH_HEADERS_gui}
    <QApplication> <QCheckBox> <QDialog> <QLabel> <QLineEdit> <QMessageBox>
    <QPushButton> <QScrollBar> <QWidget>)
set(LW_PCH_HEADERS_test ${LW_PCH_HEADERS_widgets} <gtest/gtest.h>)

# What each origin links: exactly the usage requirements (defines, options) of its kind,
# since a precompiled header is only used with the flags it was built with.
set(LW_PCH_LINKS_core Qt6::Core)
set(LW_PCH_LINKS_gui Qt6::Gui)
set(LW_PCH_LINKS_widgets Qt6::Widgets)
set(LW_PCH_LINKS_test Qt6::Widgets GTest::gtest)
set(LW_PCH_KINDS core gui widgets test)

# Test code is glue around the libraries under test, which keep their full optimisation;
# at -O1 it compiles in little more than half the time. Every target of the test kind
# and its precompiled header get it, so the header is built with the flags it is used with.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    set(LW_TEST_COMPILE_OPTIONS -O1)
endif()

# Every target of the build below <dir>.
function(lw_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        lw_targets_below(${sub} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The libraries whose headers and definitions a target compiles with: its own link
# list and, through each of them, their public links (not the link-only ones).
function(lw_compile_links target out)
    get_target_property(queue ${target} LINK_LIBRARIES)
    if(NOT queue)
        set(queue)
    endif()
    set(seen)
    while(queue)
        list(POP_FRONT queue item)
        if(item MATCHES "^\\$<LINK_ONLY:" OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(TARGET ${item})
            get_target_property(public ${item} INTERFACE_LINK_LIBRARIES)
            if(public)
                list(APPEND queue ${public})
            endif()
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(lw_pch_kind target out)
    lw_compile_links(${target} links)
    set(kind "")
    if("Qt6::Widgets" IN_LIST links AND "GTest::gtest" IN_LIST links)
        set(kind test)
    elseif("Qt6::Widgets" IN_LIST links)
        set(kind widgets)
    elseif("Qt6::Gui" IN_LIST links)
        set(kind gui)
    elseif("Qt6::Core" IN_LIST links)
        set(kind core)
    endif()
    set(${out} ${kind} PARENT_SCOPE)
endfunction()

# AUTOMOC compiles one extra file per target, empty unless a header of the target
# declares a Q_OBJECT class; an empty one is quicker without loading the header.
function(lw_skip_pch_for_empty_moc_file target)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
        return()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
        string(REGEX REPLACE "\\.[^./]*$" ".h" header ${source})
        if(EXISTS ${header})
            file(STRINGS ${header} declares_qobject REGEX "Q_OBJECT" LIMIT_COUNT 1)
            if(declares_qobject)
                return()
            endif()
        endif()
    endforeach()
    set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(lw_apply_precompiled_headers)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        return()
    endif()
    set(origin_source ${CMAKE_BINARY_DIR}/pch/origin.cpp)
    file(CONFIGURE OUTPUT ${origin_source} CONTENT "// Only its precompiled header is of use.\n")
    foreach(kind ${LW_PCH_KINDS})
        add_library(lw_pch_${kind} OBJECT ${origin_source})
        target_link_libraries(lw_pch_${kind} PRIVATE ${LW_PCH_LINKS_${kind}})
        target_precompile_headers(lw_pch_${kind} PRIVATE ${LW_PCH_HEADERS_${kind}})
        set_target_properties(lw_pch_${kind} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    endforeach()
    target_compile_options(lw_pch_test PRIVATE ${LW_TEST_COMPILE_OPTIONS})

    lw_targets_below(${CMAKE_SOURCE_DIR} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        get_target_property(own ${target} PRECOMPILE_HEADERS)
        get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
                OR target MATCHES "^lw_pch_" OR own OR reused)
            continue()
        endif()
        lw_pch_kind(${target} kind)
        if(kind)
            set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM lw_pch_${kind})
            if(kind STREQUAL "test")
                target_compile_options(${target} PRIVATE ${LW_TEST_COMPILE_OPTIONS})
            endif()
            add_dependencies(${target} lw_pch_${kind})
            lw_skip_pch_for_empty_moc_file(${target})
        endif()
    endforeach()
endfunction()
