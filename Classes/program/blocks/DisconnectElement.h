#pragma once
// The switch block ("DisconnectE"): shows an on/off switch, emits nothing.
#include "program/blocks/ElementBase.h"

class DisconnectElement : public ElementBase {
public:
    void resetDefaultData() override;
    void refreshDelayed();
    void refreshData() override;
    void freshShow(const std::string& key) override;

private:
    std::string m_normalPicture;
    std::string m_pressedPicture;
    std::string m_disabledPicture;
};
