# The tiers of the suite, lowest first: a library may link only libraries of a lower tier, so
# every arrow points down. Platform stand-ins are at the bottom, the shared Quillery libraries
# above them, and the programs' subsystems on top; the other programs' engines sit below every
# Quillery library, so they can link platform libraries only. Test and benchmark support is not
# listed. Each entry is "tier: its libraries".
set(LW_TIERS
    "platform_base: platform_scoped platform_files platform_forms platform_net platform_sound platform_registry platform_clipboard platform_regexp"
    "platform_formats: platform_htmlsource platform_xml platform_codepage platform_image platform_archive platform_process"
    "platform_services: platform_word platform_spell platform_record"
    "document: platform_web"
    "document_view: platform_webview"
    "program_engines: plimsa_core shelfrove_engine tallyquest_engine"
    "core: quillery_core"
    "shared_windows: quillery_windows quillery_toolbar"
    "text: quillery_text shelfrove_help"
    "find_engine: quillery_find"
    "cleaner_rules: quillery_cleaner"
    "book: quillery_book shelfrove_downloader"
    "help_and_program_windows: quillery_help shelfrove_browser tallyquest_windows"
    "shared_tools: quillery_spell quillery_charswin"
    "verexa_core: verexa_core"
    "verexa_editor: verexa_editor"
    "reader: quillery_reader"
    "reader_windows: quillery_readerwin"
    "editor: quillery_editor"
    "book_subsystems: quillery_import quillery_cleanerwin quillery_findwin quillery_fragment quillery_bookinfo quillery_bookwin quillery_notes quillery_elements quillery_tables"
    "export_and_pictures: quillery_pictures quillery_fb2 verexa_tools"
    "export_window: quillery_fb2window"
    "options: quillery_options"
    "corrector_and_verexa_window: quillery_corrector verexa_mainwin"
    "main_window: quillery_mainwin")

# Sets tier_of_<library> (the tier's name) and rank_of_<library> (its place, lowest 0) in the caller's scope.
macro(lw_read_tiers)
    set(LW_TIER_LIBRARIES "")
    set(rank 0)
    foreach(entry IN LISTS LW_TIERS)
        string(REGEX MATCH "^[^:]+" tier "${entry}")
        string(REGEX REPLACE "^[^:]+: *" "" members "${entry}")
        separate_arguments(members)
        foreach(library IN LISTS members)
            set(tier_of_${library} ${tier})
            set(rank_of_${library} ${rank})
            list(APPEND LW_TIER_LIBRARIES ${library})
        endforeach()
        math(EXPR rank "${rank} + 1")
    endforeach()
endmacro()

# Writes "library linked-library" lines for every library of the table that exists.
function(lw_write_library_links file)
    set(lines "")
    lw_read_tiers()
    foreach(library IN LISTS LW_TIER_LIBRARIES)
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
