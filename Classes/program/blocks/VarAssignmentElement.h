#pragma once
// Variable = number, or = a variable plugged into the number socket
// ("VarAssignmentE"). Everything it does is its row (LogicBlocks.cpp).
#include "program/blocks/ElementBase.h"

class VarAssignmentElement : public ElementBase {};
