#pragma once
// Variable = operand, operator, operand ("AssignmentE"). Everything it does is
// its row (LogicBlocks.cpp).
#include "program/blocks/ElementBase.h"

class AssignmentElement : public ElementBase {};
