// The double-dummy search once more, every function of it compiled for the instructions named by
// QV_SEARCH_TARGET, in the namespace QV_SEARCH_KIND: the whole of a copy's source file after its
// definitions. No include guard: each copy includes it once.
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

// The target's name reaches the pragma expanded.
#define QV_SEARCH_PRAGMA_TEXT(text) _Pragma(#text)
#define QV_SEARCH_PRAGMA(text) QV_SEARCH_PRAGMA_TEXT(text)

#if defined(__clang__)
QV_SEARCH_PRAGMA(clang attribute push(__attribute__((target(QV_SEARCH_TARGET))), apply_to = function))
#else
#pragma GCC push_options
QV_SEARCH_PRAGMA(GCC target(QV_SEARCH_TARGET))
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
