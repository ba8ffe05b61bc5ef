# Fails naming every function of the program (src/) whose definition is longer than MAX_LINES
# lines, from the line that begins the definition to its closing brace, both counted.
#
# With the root .clang-format's layout a function defined at namespace level begins in column 0
# (its signature, perhaps over several lines, the last of them ending in "{") and ends with a line
# that is "}" alone; classes, structs, enums and namespaces end otherwise ("};", "} // namespace")
# and are not taken for functions, nor are initialisers ("= {"). Member functions written inside
# a class body are indented and not measured.
#
#   cmake -DSOURCE_DIR=<root> -DMAX_LINES=120 -P check_function_length.cmake
if(NOT DEFINED MAX_LINES)
    set(MAX_LINES 120)
endif()
file(GLOB_RECURSE files ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT files)
set(too_long "")
foreach(f ${files})
    file(READ ${f} text)
    # One list element a line: the characters CMake's lists treat specially are put aside first.
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\\" "<backslash>" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(number 0)
    set(start 0)      # line of the signature's beginning, 0 outside a signature or body
    set(in_body FALSE)
    foreach(line IN LISTS text)
        math(EXPR number "${number} + 1")
        if(in_body)
            if(line STREQUAL "}")
                math(EXPR length "${number} - ${start} + 1")
                if(length GREATER MAX_LINES)
                    file(RELATIVE_PATH where ${SOURCE_DIR} ${f})
                    list(APPEND too_long "${where}:${start}: ${name} (${length} lines)")
                endif()
                set(in_body FALSE)
                set(start 0)
            endif()
        elseif(start GREATER 0)
            # A signature over several lines: its last line opens the body.
            if(line MATCHES "<semicolon>[ \t]*$" OR line MATCHES "^[^ \t]")
                set(start 0)
            elseif(line MATCHES "{$")
                set(in_body TRUE)
            endif()
        endif()
        if(in_body OR NOT line MATCHES "^[A-Za-z_~:]")
            continue() # the body goes on, or no definition begins here
        endif()
        if(line MATCHES "\\(" AND NOT line MATCHES "<semicolon>[ \t]*$"
           AND NOT line MATCHES "=[ \t]*{$"
           AND NOT line MATCHES "^(namespace|class|struct|enum|union|extern|using|typedef)[ \t{]")
            string(REGEX REPLACE "\\(.*" "" name "${line}")
            string(REGEX REPLACE ".*[ \t*&]" "" name "${name}")
            set(start ${number})
            if(line MATCHES "{$")
                set(in_body TRUE)
            endif()
        endif()
    endforeach()
endforeach()
if(too_long)
    list(JOIN too_long "\n  " report)
    message(FATAL_ERROR "Functions longer than ${MAX_LINES} lines (split them into named steps):"
        "\n  ${report}")
endif()
