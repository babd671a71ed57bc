#pragma once
// The component every node loaded from a layout file carries: it holds the
// node's custom-property text (the screens keep a text key there).
#include <string>

#include "engine/Component.h"
#include "engine/SharedString.h"

namespace engine {

class ComExtensionData : public Component {
public:
    // The name nodes look the component up by.
    static const char* const COMPONENT_NAME;  // "ComExtensionData"

    static ComExtensionData* create();
    static ComExtensionData* create(const std::string& customProperty);

    ComExtensionData() = default;
    bool init() { return init(std::string()); }
    bool init(const std::string& customProperty);

    const std::string& getCustomProperty() const { return customProperty_.str(); }
    void setCustomProperty(const std::string& text) { customProperty_ = text; }

    Component* clone() const override;
    bool clonesOnDemand() const override;

private:
    // Copies of a layout's node share their text.
    SharedString customProperty_;
};

}  // namespace engine
