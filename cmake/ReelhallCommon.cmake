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

# The targets that `target` links, public or private, as target names.
function(_rh_linked_targets target out)
    set(result "")
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    set(props INTERFACE_LINK_LIBRARIES)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props LINK_LIBRARIES)
    endif()
    foreach(prop ${props})
        get_target_property(links ${target} ${prop})
        if(NOT links)
            continue()
        endif()
        foreach(link ${links})
            # Private links of a static library appear as $<LINK_ONLY:...>;
            # links made from another folder carry ::@ markers.
            if(link MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
                set(link ${CMAKE_MATCH_1})
            endif()
            string(REGEX REPLACE "::@.*$" "" link "${link}")
            if(link AND TARGET ${link})
                get_target_property(aliased ${link} ALIASED_TARGET)
                if(aliased)
                    set(link ${aliased})
                endif()
                list(APPEND result ${link})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES result)
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Fails the configuration when `target` reaches one of the forbidden targets
# through its links, directly or through any target in between.
function(rh_check_no_reach target)
    cmake_parse_arguments(arg "" "" "FORBIDDEN" ${ARGN})
    set(queue ${target})
    set(seen ${target})
    while(queue)
        list(POP_FRONT queue node)
        _rh_linked_targets(${node} links)
        foreach(link ${links})
            if(link IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${link})
            set(_rh_from_${link} ${node})
            if(link IN_LIST arg_FORBIDDEN)
                set(chain ${link})
                set(step ${link})
                while(NOT step STREQUAL target)
                    set(step ${_rh_from_${step}})
                    list(PREPEND chain ${step})
                endwhile()
                string(REPLACE ";" " -> " chain "${chain}")
                message(FATAL_ERROR "${target} must not depend on ${link}: ${chain}")
            endif()
            list(APPEND queue ${link})
        endforeach()
    endwhile()
endfunction()

# The targets defined in `dir` and the folders below it.
function(rh_targets_below dir out)
    get_property(result DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        rh_targets_below(${subdir} below)
        list(APPEND result ${below})
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# A libFuzzer target (clang and -DRH_FUZZ=ON only; "./dev.sh fuzz" builds and
# runs it). The sources under test are compiled into it, instrumented, so that
# their coverage steers the fuzzer; LIBS gives what they use besides.
function(rh_add_fuzz_target target)
    cmake_parse_arguments(FZ "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT RH_FUZZ OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        return()
    endif()
    add_executable(${target} ${FZ_SOURCES})
    target_link_libraries(${target} PRIVATE rh_common ${FZ_LIBS})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/Reelhall ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -g -Wno-unknown-warning-option)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
