#pragma once

#include <string>

#include "engine/Ref.h"

// One entry of the language file: the lookup key and the visible text, both empty at
// creation.
class CultrureItem : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(CultrureItem)

    CultrureItem() = default;
    ~CultrureItem() override = default;
    virtual bool init();

    const std::string& getKey() const { return m_key; }
    void setKey(const std::string& key);
    const std::string& getValue() const { return m_value; }
    void setValue(const std::string& value);

private:
    std::string m_key;
    std::string m_value;
};
