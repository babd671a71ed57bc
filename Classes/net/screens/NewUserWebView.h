#pragma once
// The agreement page lives with its twin, the web-page screen.
#include "net/screens/WebPageLayer.h"
