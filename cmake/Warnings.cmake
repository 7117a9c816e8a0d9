# Warnings for the project's own code, and with ARDOK_WARNINGS_AS_ERRORS a build
# that fails on any of them. They are given to every target defined below the
# project's folders once all are defined, so a new target needs nothing of its
# own. Code that is not ours gets none: third-party sources built here (GoogleTest
# for the Windows build) and the sources moc generates; headers of libraries are
# included as system headers, whose warnings the compiler keeps to itself.
# Failing is off by default: a compiler newer than the one ./test checks with
# brings warnings of its own, which should not stop a user's build. ./test turns
# it on, so nothing that warns reaches the main branch.
option(ARDOK_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own code" OFF)

function(ardok_own_targets directory result)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdirectory}" NORMALIZE ours)
        if(ours)
            ardok_own_targets("${subdirectory}" more)
            list(APPEND targets ${more})
        endif()
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(ardok_apply_warnings)
    if(MSVC)
        return()
    endif()
    set(flags -Wall -Wextra -Wpedantic)
    if(ARDOK_WARNINGS_AS_ERRORS)
        list(APPEND flags -Werror)
    endif()
    ardok_own_targets("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        # Only the compilers take them, not the resource compiler.
        target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:C,CXX>:${flags}>")
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            # The file that gathers the target's generated moc sources; a source
            # that includes its own .moc file stays under the target's flags.
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(
                "${binary_dir}/${target}_autogen/mocs_compilation.cpp"
                TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -w)
        endif()
    endforeach()
endfunction()
