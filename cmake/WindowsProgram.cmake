# What a Windows program file carries besides its code: the icon, the version
# information and the manifest (a resource script a program), and, with Qt
# linked statically, the Qt plugins it needs.

# Everything links statically: a library named by pkg-config (-lstdc++,
# -lpthread) is its .a, never the import library of the DLL beside it.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

find_program(ARDOK_RSVG_CONVERT rsvg-convert REQUIRED)
# Debian's own interpreter, as the tests use it.
find_program(ARDOK_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# Builds the program icon, made from the menu icon's SVG, in the current folder's
# build folder; every target there that names the file depends on it.
function(ardok_windows_icon out_var)
    set(svg ${PROJECT_SOURCE_DIR}/dist/ardok-folimar.svg)
    set(packer ${PROJECT_SOURCE_DIR}/tools/ico-from-pngs.py)
    set(icon ${CMAKE_CURRENT_BINARY_DIR}/ardok-folimar.ico)
    set(commands)
    set(pictures)
    foreach(size 16 20 24 32 40 48 64 256)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/icon/ardok-folimar-${size}.png)
        list(APPEND commands COMMAND ${ARDOK_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
        list(APPEND pictures ${png})
    endforeach()
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icon
        ${commands}
        COMMAND ${ARDOK_PYTHON} ${packer} ${icon} ${pictures}
        DEPENDS ${svg} ${packer}
        COMMENT "Making the program icon"
        VERBATIM)
    set(${out_var} ${icon} PARENT_SCOPE)
endfunction()

# Gives target the icon, the version information and the manifest.
function(ardok_windows_resources target icon file_name description)
    set(ARDOK_ICON_FILE ${icon})
    set(ARDOK_FILE_NAME ${file_name})
    set(ARDOK_FILE_DESCRIPTION ${description})
    set(ARDOK_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/ardok-folimar.manifest)
    set(version ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} 0 0)
    list(JOIN version "," ARDOK_VERSION_COMMAS)
    list(JOIN version "." ARDOK_VERSION_QUAD)
    configure_file(${PROJECT_SOURCE_DIR}/src/app/windows/ardok-folimar.manifest
                   ${ARDOK_MANIFEST_FILE} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/src/app/windows/ardok-folimar.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${ARDOK_MANIFEST_FILE}")
    target_sources(${target} PRIVATE ${rc})
endfunction()

# A static Qt links the plugins a program names: the Windows platform and its
# style for the windows, the ICO reader (BMP is built in; JPEG and GIF are the
# program's own decoders), Schannel, the system's TLS, and any named after
# target. The names only count where the program links the module they belong to.
function(ardok_windows_qt_plugins target)
    if(NOT TARGET Qt6::Core)
        return()
    endif()
    set(plugins)
    foreach(plugin QWindowsIntegrationPlugin QWindowsVistaStylePlugin QICOPlugin
                   QSchannelBackendPlugin ${ARGN})
        list(APPEND plugins Qt6::${plugin})
    endforeach()
    qt_import_plugins(${target} NO_DEFAULT INCLUDE ${plugins})
endfunction()
