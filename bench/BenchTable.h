#pragma once

#include <QString>

namespace qv::bench {

// One row of the printed table: a benchmark against the reference measured beside it.
struct Comparison {
    const char* measured;  // benchmark name
    const char* reference; // benchmark name
    const char* goal;      // how the ratio should look, as text
};

// Adds a row; called at static initialisation by each benchmark file.
bool compare(const Comparison& row);

// A line printed under the table once every benchmark has run: figures that are not times. Named,
// it runs only when a --benchmark_filter given matches the name; unnamed, only without a filter.
bool note(QString (*line)());
bool note(const char* name, QString (*line)());

} // namespace qv::bench
