#include "program/CallbackVarValue.h"

CallbackVarValue::CallbackVarValue() : screen(0), extra(0), value(0.0f) {}

CallbackVarValue::~CallbackVarValue() = default;
