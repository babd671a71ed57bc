/*
 * Builds a sync task, moving the id list in; the one-argument form leaves it empty.
 */
#include "config/UpDataType.h"

#include <utility>

UpDataType::UpDataType(UpDataTypeInt kind, std::vector<std::string> ids)
    : type(kind), uniqueIDs(std::move(ids)) {}

UpDataType::UpDataType(UpDataTypeInt kind) : type(kind) {}

UpDataType::~UpDataType() = default;
