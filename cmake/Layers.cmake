# The floors of the suite: a library may link only libraries on a lower floor, so every arrow
# points down. Platform stand-ins are at the bottom, the shared Quillery libraries above them,
# and the programs' subsystems on top; the other programs' engines sit below every Quillery
# library, so they can link platform libraries only. Test and benchmark support is not listed.
set(LW_FLOORS
    platform_scoped=0 platform_files=0 platform_forms=0 platform_net=0
    platform_sound=0 platform_registry=0 platform_clipboard=0 platform_regexp=0
    platform_xml=1 platform_codepage=1 platform_image=1 platform_archive=1 platform_process=1
    platform_word=2 platform_spell=2
    platform_record=2
    platform_web=3
    platform_webview=4
    plimsa_core=9 shelfrove_engine=9 tallyquest_engine=9
    quillery_core=10
    quillery_windows=11 quillery_toolbar=11
    quillery_text=12 shelfrove_help=12
    quillery_find=12.3
    quillery_cleaner=12.5
    quillery_book=13 shelfrove_downloader=13
    quillery_help=14
    quillery_spell=15
    shelfrove_browser=14 tallyquest_windows=14
    quillery_charswin=15
    quillery_reader=19
    quillery_readerwin=19.5
    quillery_editor=20
    quillery_import=21 quillery_cleanerwin=21 quillery_findwin=21 quillery_fragment=21
    quillery_bookinfo=21 quillery_bookwin=21 quillery_notes=21 quillery_elements=21
    quillery_tables=21
    quillery_pictures=22
    quillery_fb2=22
    quillery_options=24
    quillery_fb2window=23
    quillery_corrector=25
    verexa_core=16
    verexa_editor=17
    verexa_tools=22
    verexa_mainwin=25
    quillery_mainwin=30)

# Writes "library linked-library" lines for every library of the table that exists.
function(lw_write_library_links file)
    set(lines "")
    foreach(entry ${LW_FLOORS})
        string(REGEX REPLACE "=.*" "" library ${entry})
        if(NOT TARGET ${library})
            continue()
        endif()
        get_target_property(direct ${library} LINK_LIBRARIES)
        get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
        set(links "")
        foreach(link IN LISTS direct interface)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(link AND NOT link MATCHES "NOTFOUND")
                list(APPEND links ${link})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES links)
        foreach(link ${links})
            string(APPEND lines "${library} ${link}\n")
        endforeach()
    endforeach()
    file(WRITE ${file} "${lines}")
endfunction()
