/*
 * Sets the title, then measures it; one wider than the limit gets a smaller font: size 20, button
 * 200, title 300 gives 12.
 */
#include "wireless/ButtonTitleFit.h"

#include "engine/Label.h"
#include "engine/ui/Button.h"

void ButtonTitleFit::fit(engine::ui::Button* button, const std::string& title, float limit) {
    if (!button) return;
    button->setTitleText(title);
    const float width = button->getTitleRenderer()->getContentSize().width;
    if (width <= limit || width <= 0.0f) return;
    button->setTitleFontSize(button->getTitleFontSize() * 0.9f * button->getContentSize().width / width);
}
