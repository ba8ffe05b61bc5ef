file(GLOB files ${ENGINE_DIR}/*.cpp ${ENGINE_DIR}/*.h ${ENGINE_DIR}/../*/plain/*.cpp
    ${ENGINE_DIR}/../*/plain/*.h)
foreach(f ${files})
    file(STRINGS ${f} qt_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt)")
    if(qt_lines)
        message(FATAL_ERROR "Qt include in the engine: ${f}: ${qt_lines}")
    endif()
endforeach()
