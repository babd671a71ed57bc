#pragma once
// Variable = abs, sqrt or random of a number ("GeneralFunE"). Everything it
// does is its row (LogicBlocks.cpp).
#include "program/blocks/ElementBase.h"

class GeneralFunElement : public ElementBase {};
