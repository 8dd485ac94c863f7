#pragma once

// The listener list lives with the platform types so that headless layers can hold one.
#include "platform/MulticastDelegate.h"
