#include "cards/ElementImage.h"

#include "engine/ui/ImageView.h"

#include <string>

namespace {

// Picture names that classify a piece, tested in order; their effects add up.
struct PieceKind {
    const char* names[7];
    bool openCentr, openTop, openBottom, loadCentr, group;
    float attachX;
    float heightFactor;
};

const PieceKind kPieceKinds[] = {
    {{"icon_Element_001.png"}, false, false, true, false, false, 0, 1.5f},
    {{"icon_Element_002.png"}, true, false, false, true, false, 0, 1},
    {{"icon_Element_003.png", "icon_Element_003_02.png", "icon_Element_003_purple.png"}, false, false, true, false,
     true, 14, 1},
    {{"icon_Element_004.png", "icon_Element_004_blue.png"}, true, true, true, false, true, 14, 1},
    {{"icon_Element_004_02.png"}, false, false, true, false, false, 0, 1},
    {{"icon_Element_005.png", "icon_Element_005_purple.png"}, true, true, true, false, true, 14, 1},
    {{"icon_Element_005_02.png", "icon_Element_005_02_blue.png", "icon_Element_005_02_orange.png",
      "icon_Element_005_02_green.png", "icon_Element_005_02_green2.png", "icon_Element_005_02_green3.png",
      "icon_Element_005_02_purple.png"},
     true, true, true, false, false, 0, 1.5f},
    {{"icon_Element_008.png", "icon_Element_008_blue.png", "icon_Element_008_purple.png"}, false, false, true, false,
     false, 0, 1},
    {{"icon_Element_009.png", "icon_Element_009_purple.png"}, false, false, false, false, false, 0, 1},
};

const char kElseMouthPicture[] = "icon_Element_003.png";

}  // namespace

bool ElementImage::init() {
    m_childrenBottom = nullptr;
    m_childrenElement = nullptr;
    m_cruElement = nullptr;
    return true;
}

void ElementImage::initElementImage(engine::ui::ImageView* view) {
    m_image = view;
    if (view == nullptr) {
        return;
    }
    const std::string& file = view->getRenderFile();
    engine::Size size = view->getContentSize();
    float attachX = 0;
    for (const PieceKind& kind : kPieceKinds) {
        bool matches = false;
        for (const char* name : kind.names) {
            if (name != nullptr && file.find(name) != std::string::npos) {
                matches = true;
            }
        }
        if (!matches) {
            continue;
        }
        m_isOpenCentr = m_isOpenCentr || kind.openCentr;
        m_isOpenTop = m_isOpenTop || kind.openTop;
        m_isOpenBottom = m_isOpenBottom || kind.openBottom;
        m_isLoadCentr = m_isLoadCentr || kind.loadCentr;
        m_isGroupImage = m_isGroupImage || kind.group;
        if (kind.attachX != 0) {
            attachX = kind.attachX;
        }
        size.height *= kind.heightFactor;
    }
    m_pointTargetBottom = view->getPosition() + engine::Vec2(attachX, -size.height);
    m_imageSize = size;
}

bool ElementImage::isElseMouth() const {
    return m_image != nullptr && m_image->getRenderFile().find(kElseMouthPicture) != std::string::npos;
}
