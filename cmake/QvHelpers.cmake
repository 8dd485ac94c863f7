# One library per source folder: src/ui/kit becomes qv_ui_kit. Sources are globbed so that adding a
# class never needs a CMake edit; dependencies are declared once in the folder's CMakeLists.txt.
function(qv_library_name out dir)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${dir}")
    string(REPLACE "/" "_" rel "${rel}")
    set(${out} "qv_${rel}" PARENT_SCOPE)
endfunction()

# AUTOMOC under Ninja does not rerun when a glob brings a new header: when the list of files of a
# target changes, drop its stamp so that it does.
function(qv_refresh_automoc target)
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
    string(REPLACE ";" "\n" file_list "${ARGN}")
    set(old_list "")
    if(EXISTS "${list_file}")
        file(READ "${list_file}" old_list)
    endif()
    if(NOT old_list STREQUAL file_list)
        file(WRITE "${list_file}" "${file_list}")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    endif()
endfunction()

# AUTOMOC runs moc through a wrapper that hides the system's include folders from it
# (cmake/QvMoc.sh.in): about twelve times faster per header, the same output.
function(qv_use_own_moc)
    get_target_property(QV_MOC Qt6::moc IMPORTED_LOCATION)
    configure_file("${PROJECT_SOURCE_DIR}/cmake/QvMoc.sh.in" "${PROJECT_BINARY_DIR}/qv-moc" @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(dirs "${PROJECT_SOURCE_DIR}")
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(children DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${children})
        get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(automoc ${target} AUTOMOC)
            if(automoc)
                set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${PROJECT_BINARY_DIR}/qv-moc")
            endif()
        endforeach()
    endwhile()
endfunction()

option(QV_PCH "Precompile Qt's headers" ON)

# Clang accepts a precompiled header made with more Qt modules than a file links (macros defined
# on the command line but absent from the header are allowed), so under clang one header made once
# serves every library and test program. gcc rejects that: each of its targets makes its own.
# QtTest comes in without the per-program source and build folders it would define: they only
# serve QFINDTESTDATA, and the tests find their data through QV_TEST_DATA_DIR.
function(qv_make_precompiled_header)
    if(NOT QV_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        return()
    endif()
    add_library(qv_pch STATIC "${PROJECT_SOURCE_DIR}/cmake/QvPrecompiled.cpp")
    set_target_properties(qv_pch PROPERTIES AUTOMOC OFF)
    target_link_libraries(qv_pch PRIVATE Qt6::Core Qt6::Network Qt6::WebSockets Qt6::Gui Qt6::Widgets)
    target_include_directories(qv_pch PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(qv_pch PRIVATE QT_TESTLIB_LIB)
    target_precompile_headers(qv_pch PRIVATE "${PROJECT_SOURCE_DIR}/cmake/QvPrecompiled.h")
endfunction()

# With reuse_from, a gcc target takes the header of a target of the same flags.
function(qv_precompile target)
    cmake_parse_arguments(ARG "" "REUSE_FROM" "" ${ARGN})
    if(NOT QV_PCH)
        return()
    elseif(TARGET qv_pch)
        target_precompile_headers(${target} REUSE_FROM qv_pch)
    elseif(ARG_REUSE_FROM)
        target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
    else()
        target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/QvPrecompiled.h")
    endif()
endfunction()

option(QV_UNITY "Compile the sources of each library in batches (unity build)" ON)
set(QV_UNITY_BATCH 12 CACHE STRING "Sources of a library compiled together in one unity batch")

# Most of a library's compile time is the project headers and Qt templates its files share: a batch
# of them compiled as one unit parses and instantiates those once. APART names the files that do
# not compile beside others (a clash of names at file scope); they are compiled alone.
function(qv_unity target)
    cmake_parse_arguments(ARG "" "" "APART" ${ARGN})
    if(NOT QV_UNITY)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
        UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH})
    foreach(file IN LISTS ARG_APART)
        get_filename_component(file "${file}" ABSOLUTE)
        set_source_files_properties("${file}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

function(qv_add_library)
    cmake_parse_arguments(ARG "" "" "DEPS;APART" ${ARGN})
    qv_library_name(name "${CMAKE_CURRENT_SOURCE_DIR}")
    file(GLOB sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        add_library(${name} ${QV_LIBRARY_TYPE})
        file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
        target_sources(${name} PRIVATE ${sources} ${headers})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
        qv_refresh_automoc(${name} ${sources} ${headers})
        qv_precompile(${name})
        qv_unity(${name} APART ${ARG_APART})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    set(QV_CURRENT_LIBRARY ${name} PARENT_SCOPE)
endfunction()

# Adds every child folder that has a CMakeLists.txt, so parallel work on new folders never
# touches a shared list.
function(qv_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
            add_subdirectory("${child}")
        endif()
    endforeach()
endfunction()

# Every tst_*.cpp in the calling folder is one QtTest test and one CTest test of that name. With
# BATCHED the folder's tests share one program, test_<folder>, compiled in unity batches of
# QV_TEST_BATCH files (all by default); CTest runs each as `test_<folder> <name>`. A file with its own
# main, the names listed after ALONE, and the only test of a folder keep a program of their own,
# test_<folder>_<name>.
# APART <name>:<function>[:<row>]... runs those rows of tst_<name> as CTest tests of their own, side by
# side, instead of the whole program as one: for a long program whose rows take about as long as the
# rest of the suite. Every row of such a program must be listed. LONG <name>... marks programs of a quarter
# a minute or more, to be started before the short ones.
# All of a folder's files in one unit by default: two helpers of the same name in two files of one
# program then fail to compile rather than link silently, one file's test calling the other's.
set(QV_TEST_BATCH 0 CACHE STRING "Test files of a folder compiled together in one unity batch (0: all)")
function(qv_add_tests)
    cmake_parse_arguments(ARG "BATCHED" "LABEL" "LIBS;APART;LONG;ALONE" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REPLACE "/" "_" prefix "${rel}")
    # The programs of a folder share their flags, so under gcc they share one precompiled header.
    set(pch_owner "")
    # The tests that share the folder's program; a program of one test is the test's own.
    set(shared "")
    set(own_mains "")
    foreach(src IN LISTS tests)
        get_filename_component(base "${src}" NAME_WE)
        string(REGEX REPLACE "^tst_" "" base "${base}")
        file(STRINGS "${src}" own_main REGEX "^int main\\(")
        if(own_main)
            list(APPEND own_mains ${base})
        elseif(ARG_BATCHED AND NOT base IN_LIST ARG_ALONE)
            list(APPEND shared ${base})
        endif()
    endforeach()
    list(LENGTH shared shared_count)
    if(shared_count LESS 2)
        set(shared "")
    endif()
    foreach(src IN LISTS tests)
        get_filename_component(base "${src}" NAME_WE)
        string(REGEX REPLACE "^tst_" "" base "${base}")
        set(alone TRUE)
        if(base IN_LIST shared)
            set(alone FALSE)
        endif()
        if(alone)
            set(target "test_${prefix}_${base}")
            set(command ${target})
        else()
            set(target "test_${prefix}")
            set(command ${target} ${base})
        endif()
        if(NOT TARGET ${target})
            add_executable(${target})
            target_link_libraries(${target} PRIVATE Qt6::Test qv_testsupport ${ARG_LIBS})
            if(NOT base IN_LIST own_mains)
                target_link_libraries(${target} PRIVATE qv_testmain)
            endif()
            target_compile_definitions(${target} PRIVATE
                QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
            if(TARGET qv_test_pch)
                # The shared precompiled header ends with the tests' stretched waits.
                target_precompile_headers(${target} REUSE_FROM qv_test_pch)
            else()
                qv_precompile(${target} REUSE_FROM ${pch_owner})
                target_compile_options(${target} PRIVATE
                    "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/TestWaits.h"
                    "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/TestEntry.h")
            endif()
            if(NOT pch_owner)
                set(pch_owner ${target})
            endif()
            # A test file's only moc input is the file itself, which includes tst_<name>.moc: one moc
            # call instead of automoc's scan, compiler probe and extra translation unit per program.
            set_target_properties(${target} PROPERTIES AUTOMOC OFF)
            if(NOT alone)
                set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                    UNITY_BUILD_BATCH_SIZE ${QV_TEST_BATCH})
            endif()
        endif()
        target_sources(${target} PRIVATE "${src}")
        set(moc_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc")
        file(MAKE_DIRECTORY "${moc_dir}")
        add_custom_command(OUTPUT "${moc_dir}/tst_${base}.moc"
            COMMAND Qt6::moc "${src}" -o "${moc_dir}/tst_${base}.moc"
            DEPENDS "${src}" Qt6::moc
            COMMENT "moc tst_${base}.cpp" VERBATIM)
        target_sources(${target} PRIVATE "${moc_dir}/tst_${base}.moc")
        target_include_directories(${target} PRIVATE "${moc_dir}")
        set(rows ${ARG_APART})
        list(FILTER rows INCLUDE REGEX "^${base}:")
        list(TRANSFORM rows REPLACE "^${base}:" "")
        set(names "")
        if(rows)
            foreach(row IN LISTS rows)
                string(REPLACE ":" "/" tag "${row}")
                add_test(NAME ${prefix}/${base}/${tag} COMMAND ${command} ${row})
                # Long by definition: started first, before the cost of a run is on record.
                set_tests_properties(${prefix}/${base}/${tag} PROPERTIES COST 1000)
                list(APPEND names ${prefix}/${base}/${tag})
            endforeach()
            string(REPLACE ";" "\\;" listed "${rows}")
            set(test_arg "")
            if(NOT alone)
                set(test_arg "-DTEST=${base}")
            endif()
            add_test(NAME ${prefix}/${base}/rows COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}>
                ${test_arg} "-DROWS=${listed}" -P "${PROJECT_SOURCE_DIR}/cmake/QvCheckRows.cmake")
            list(APPEND names ${prefix}/${base}/rows)
        else()
            add_test(NAME ${prefix}/${base} COMMAND ${command})
            set(names ${prefix}/${base})
            if(base IN_LIST ARG_LONG)
                # A quarter minute or more: started early, so that it does not end the run alone.
                set_tests_properties(${prefix}/${base} PROPERTIES COST 500)
            endif()
        endif()
        set_tests_properties(${names} PROPERTIES
            TIMEOUT ${QV_TEST_TIMEOUT}
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QT_LOGGING_RULES=qt.qpa.*=false")
    endforeach()
endfunction()

# Puts test program target in a folder of its own, beside a file of module's name that is no
# module: the lookup prefers it, as it prefers an installed one, and the module cannot be loaded.
function(qv_test_with_broken_module target module)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_broken_${module}")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${dir}")
    file(GENERATE OUTPUT "${dir}/$<TARGET_FILE_NAME:${module}>" CONTENT "not a module\n")
endfunction()
