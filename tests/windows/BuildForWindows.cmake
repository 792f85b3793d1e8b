# cmake -D SOURCE=… -D BINARY=… -D GENERATOR=… -D MAKE_PROGRAM=… -D WERROR=ON|OFF -P BuildForWindows.cmake
# Configures and builds the Windows project with MinGW-w64, then reads the results back
# with MinGW's objdump: a 64-bit Windows console executable that needs no MinGW DLL, and
# the program's resources compiled into a COFF resource section.

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${status}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect output pattern what)
    if(NOT output MATCHES "${pattern}")
        message(FATAL_ERROR "${what}: no match for '${pattern}' in:\n${output}")
    endif()
endfunction()

find_program(objdump x86_64-w64-mingw32-objdump)
if(NOT objdump)
    message(FATAL_ERROR "x86_64-w64-mingw32-objdump is missing: install Debian's package binutils-mingw-w64-x86-64")
endif()

run(${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR} -D CMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
    -D CMAKE_TOOLCHAIN_FILE=${SOURCE}/MinGW-w64-x86_64.cmake -D CMAKE_BUILD_TYPE=Release
    -D ZHUTKOMER_WERROR=${WERROR})
run(${CMAKE_COMMAND} --build ${BINARY})

set(tests ${BINARY}/bin/engine_tests.exe)
run(${objdump} -f ${tests})
expect("${output}" "file format pei-x86-64" "the engine's tests as a 64-bit Windows executable")
run(${objdump} -p ${tests})
expect("${output}" "Subsystem[\t ]+00000003[\t ]+\\(Windows CUI\\)" "a console program")
string(REGEX MATCHALL "DLL Name: [^\n]+" libraries "${output}")
foreach(library IN LISTS libraries)
    if(NOT library MATCHES "DLL Name: (KERNEL32|msvcrt)\\.dll")
        message(FATAL_ERROR "the executable needs ${library}, which Windows does not have")
    endif()
endforeach()

file(GLOB_RECURSE resources ${BINARY}/CMakeFiles/program_resources.dir/*Project1.rc.res)
if(NOT resources)
    message(FATAL_ERROR "the compiled resource script is missing")
endif()
run(${objdump} -h ${resources})
expect("${output}" "file format pe-x86-64" "the resources as a Windows object")
expect("${output}" "\\.rsrc" "a resource section")
message(STATUS "built for Windows: ${tests} and ${resources}")
