/*
 * Makes the font on the first call and returns that same object afterwards.
 */
#include "ui/kit/FederationCellFont.h"

#include "ui/kit/UIDefs.h"

namespace qv {

const QFont& federationCellFont() {
    static const QFont font = UIDefs::fontOfSize(15);
    return font;
}

} // namespace qv
