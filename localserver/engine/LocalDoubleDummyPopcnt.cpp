// The double-dummy search compiled for processors with POPCNT: LocalDoubleDummy chooses this copy
// at run time where the processor has it but not BMI1 and LZCNT.
#define QV_SEARCH_KIND popcnt
#define QV_SEARCH_BMI2 0
#define QV_SEARCH_POPCNT 1
#define QV_SEARCH_TARGET "popcnt"
#include "engine/LocalDoubleDummyCopy.h"
