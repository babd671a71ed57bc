#pragma once
// One group of the editor's palette: the type names of its sample blocks.
#include <string>
#include <vector>

class ElementGroup {
public:
    std::vector<std::string> vecElementType;
};
