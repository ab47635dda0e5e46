# Shared compile settings: every target of the project links rh_common.
add_library(rh_common INTERFACE)
target_compile_options(rh_common INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-qual
    -Wformat=2 -Wundef -Wno-missing-field-initializers)
option(RH_WARNINGS_AS_ERRORS "Treat compiler warnings as errors (CI builds)" OFF)
if(RH_WARNINGS_AS_ERRORS)
    target_compile_options(rh_common INTERFACE -Werror)
endif()
target_compile_definitions(rh_common INTERFACE
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_STRICT_ITERATORS
    QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_BEFORE=0x050F00)

# Add a shared library with default visibility into bin/ and the install tree.
function(rh_install_library target)
    install(TARGETS ${target}
        LIBRARY DESTINATION ${RH_INSTALL_DIR}
        RUNTIME DESTINATION ${RH_INSTALL_DIR})
endfunction()

# Static part of the player library: compiled with hidden visibility so that
# libmain.so exports main_entry alone.
function(rh_add_player_part target)
    add_library(${target} STATIC ${ARGN})
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${target} PUBLIC rh_common)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/Reelhall)
endfunction()

macro(rh_add_subdirectories)
    foreach(dir ${ARGN})
        add_subdirectory(${dir})
    endforeach()
endmacro()

# Fails the configuration when the given targets depend on each other in a
# circle (through their own link libraries, public or private).
function(rh_check_no_cycles)
    foreach(target ${ARGN})
        _rh_visit_links(${target} "" "${ARGN}")
    endforeach()
endfunction()

function(_rh_visit_links target path targets)
    if(target IN_LIST path)
        string(REPLACE ";" " -> " chain "${path};${target}")
        message(FATAL_ERROR "Targets depend on each other in a circle: ${chain}")
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
        return()
    endif()
    list(APPEND path ${target})
    foreach(link ${links})
        if(link IN_LIST targets)
            _rh_visit_links(${link} "${path}" "${targets}")
        endif()
    endforeach()
endfunction()
