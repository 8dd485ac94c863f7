// The double-dummy search once more, every function of it compiled for processors with BMI2 and
// POPCNT: LocalDoubleDummy chooses this copy at run time where the processor runs them fast.
#if defined(__x86_64__)

// Everything from outside the search comes first, compiled as for any processor: a function of a
// library header built with these instructions could be taken by the linker for every caller.
// A header the search comes to include goes here too.
#include "engine/LocalDoubleDummy.h"

#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <immintrin.h>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#define QV_SEARCH_KIND bmi2
#define QV_SEARCH_BMI2 1
#define QV_SEARCH_POPCNT 1

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("bmi2,popcnt")
#endif

#include "engine/LocalDoubleDummySearch.cpp"
#include "engine/LocalMoveOrder.cpp"
#include "engine/LocalTopTricks.cpp"
#include "engine/LocalTrickTable.cpp"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
