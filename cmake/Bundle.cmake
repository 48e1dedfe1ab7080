# Resources of the assembled bundle. The executable and the helpers place
# themselves into it; this target copies what is data.
configure_file(${CMAKE_SOURCE_DIR}/Tarvock/Info.plist.in ${TARVOCK_CONTENTS}/Info.plist @ONLY)

set(PSL_SOURCE /usr/share/publicsuffix/public_suffix_list.dat)
add_custom_target(bundle ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVOCK_RESOURCES}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/LICENSES.txt ${TARVOCK_RESOURCES}/LICENSES.txt
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/HarbrixKit/resources
            -DDST=${TARVOCK_RESOURCES}/HarbrixKit_HarbrixKit.bundle -P ${CMAKE_SOURCE_DIR}/cmake/CopyResources.cmake
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/SiteAppCore/resources
            -DDST=${TARVOCK_RESOURCES}/SiteAppCore_SiteAppCore.bundle -P ${CMAKE_SOURCE_DIR}/cmake/CopyResources.cmake
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PSL_SOURCE}
            ${TARVOCK_RESOURCES}/SiteAppCore_SiteAppCore.bundle/public_suffix_list.dat
    COMMENT "Assembling Tarvock.app resources"
    VERBATIM)
