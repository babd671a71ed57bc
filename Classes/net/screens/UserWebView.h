#pragma once
// The web-page screen lives with its twin, the agreement page.
#include "net/screens/WebPageLayer.h"
