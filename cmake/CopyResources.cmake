# cmake -DSRC=<folder> -DDST=<folder> -P CopyResources.cmake
# Copies a resource folder into the bundle; a folder not there yet gives an empty bundle.
file(MAKE_DIRECTORY ${DST})
if(EXISTS ${SRC})
    file(COPY ${SRC}/ DESTINATION ${DST})
endif()
