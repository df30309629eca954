#pragma once

#include "quillery/core/MainDefinition.h"

// The primary screen's measures, as InitMainDefinitions takes them.
ScreenMeasures ReadScreenMeasures();
