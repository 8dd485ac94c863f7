# QV_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer for the whole tree (any compiler).
# QV_FUZZ: the same with libFuzzer's coverage, for the clang build of tests/fuzz.
option(QV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QV_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)

if(QV_SANITIZE OR QV_FUZZ)
    # Every finding fails the run instead of scrolling by.
    set(qv_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # Line tables are all a sanitizer's report needs; full debug information doubles compile and link.
    add_compile_options(${qv_sanitizers} -g1)
    add_link_options(${qv_sanitizers})
endif()
if(QV_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "QV_FUZZ needs clang (CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
