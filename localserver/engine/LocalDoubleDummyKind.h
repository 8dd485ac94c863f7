#pragma once

// The double-dummy search (LocalDoubleDummySearch and what it calls) is compiled once for any
// processor and, on x86-64, once more with POPCNT (LocalDoubleDummyPopcnt.cpp), once with BMI1
// and LZCNT as well (LocalDoubleDummyBmi1.cpp) and once with BMI2 too (LocalDoubleDummyBmi2.cpp). Each copy
// lives in a namespace of its own, so that the linker never takes one copy's function for another's.
#ifndef QV_SEARCH_KIND
#define QV_SEARCH_KIND baseline
#define QV_SEARCH_BMI2 0
#define QV_SEARCH_POPCNT 0
#endif
