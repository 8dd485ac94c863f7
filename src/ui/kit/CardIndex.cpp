/*
 * Picks one of two fixed layouts, in base-card units, by index size.
 */
#include "ui/kit/CardIndex.h"

namespace qv {

CardIndex::Boxes CardIndex::boxes(bool largeSymbols) {
    if (largeSymbols)
        return {QRectF(4, 4, 34, 43), QRectF(6, 51, 30, 33)};
    return {QRectF(5, 6, 31, 40), QRectF(8, 50, 25, 28)};
}

} // namespace qv
