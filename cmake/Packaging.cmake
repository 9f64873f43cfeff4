# What an installed Orvelle carries besides its programs (icons, manual pages, software
# centre entry, copyright), and the Debian package CPack makes of it:
# `cmake --build build --target package` writes orvelle_VERSION_ARCH.deb, installing under /usr.

set(ORVELLE_HOMEPAGE "https://kestrana.example/orvelle" CACHE STRING
    "The product's web page, named in the package and in its software centre entry")
# Software centres know the program by this id: the product's web domain reversed.
set(ORVELLE_APPSTREAM_ID example.kestrana.orvelle)

set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)
set(packaging_outputs)

# The icon at the sizes desktops and software centres ask for, scaled from the program's own.
add_executable(scale_icon ${packaging_source}/scale_icon.cpp)
target_link_libraries(scale_icon PRIVATE orvelle_compile_settings Qt6::Gui)
set(icon ${PROJECT_SOURCE_DIR}/src/ui/resources/orvelle.png)
foreach(size 48 64 256)
    set(scaled ${packaging_build}/icons/${size}x${size}/orvelle.png)
    add_custom_command(OUTPUT ${scaled}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_build}/icons/${size}x${size}
        COMMAND scale_icon ${icon} ${size} ${scaled}
        DEPENDS scale_icon ${icon}
        VERBATIM)
    list(APPEND packaging_outputs ${scaled})
    install(FILES ${scaled} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the changelog are installed compressed, without a name or time stamp in
# the archive so that builds are reproducible.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(orvelle_compressed source folder destination)
    get_filename_component(name ${source} NAME)
    set(compressed ${packaging_build}/${folder}/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${packaging_build}/${folder}/${name}
        COMMAND ${GZIP_PROGRAM} -9nf ${packaging_build}/${folder}/${name}
        DEPENDS ${source}
        VERBATIM)
    set(packaging_outputs ${packaging_outputs} ${compressed} PARENT_SCOPE)
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()

foreach(page orvelle orvelle-cli)
    configure_file(${packaging_source}/man/${page}.1.in ${packaging_build}/man/source/${page}.1
                   @ONLY)
    orvelle_compressed(${packaging_build}/man/source/${page}.1 man ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# Each new version gets its entry here; the package test compares the two.
orvelle_compressed(${packaging_source}/changelog doc ${CMAKE_INSTALL_DATADIR}/doc/orvelle)

add_custom_target(orvelle_packaging_files ALL DEPENDS ${packaging_outputs})

configure_file(${packaging_source}/orvelle.metainfo.xml.in
               ${packaging_build}/${ORVELLE_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_build}/${ORVELLE_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

configure_file(${packaging_source}/copyright.in ${packaging_build}/copyright @ONLY)
install(FILES ${packaging_build}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvelle)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvelle)
set(CPACK_PACKAGE_VENDOR Kestrana)
set(CPACK_PACKAGE_CONTACT "Kestrana <${ORVELLE_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "burn a text, time, date or file name stamp into videos")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Orvelle burns a text stamp into every video of a list with the installed\n"
    "FFmpeg: a text of your own, the time or date of the run, the file's name or\n"
    "path, or one of its created, modified or accessed times, in one of nine places\n"
    "on the frame, in the chosen font, size and colour, optionally on a solid box.\n"
    "\n"
    "The package holds the window program, orvelle, and orvelle-cli, which runs the\n"
    "same stamping from a shell or a script without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVELLE_HOMEPAGE})
# The libraries come from the programs themselves; the encoder and a font are run and read
# at run time, so no library link names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, fonts-dejavu-core")
include(CPack)
