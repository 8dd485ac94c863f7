// The double-dummy search compiled for processors with BMI2, BMI1, LZCNT and POPCNT:
// LocalDoubleDummy chooses this copy at run time where the processor runs them fast.
#define QV_SEARCH_KIND bmi2
#define QV_SEARCH_BMI2 1
#define QV_SEARCH_POPCNT 1
#define QV_SEARCH_TARGET "bmi2,bmi,lzcnt,popcnt"
#include "engine/LocalDoubleDummyCopy.h"
