#pragma once
// Variable = a trigonometric or hyperbolic function of a number ("TrigE").
// Everything it does is its row (LogicBlocks.cpp).
#include "program/blocks/ElementBase.h"

class TrigElement : public ElementBase {};
