#include "net/screens/PhoneNumberLogin.h"

#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"

namespace {

constexpr int kFieldZOrder = 100;

}  // namespace

engine::Scene* PhoneNumberLogin::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (PhoneNumberLogin* layer = PhoneNumberLogin::create()) scene->addChild(layer, 1);
    return scene;
}

bool PhoneNumberLogin::init() {
    if (!engine::Layer::init()) return false;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    engine::Node* root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    if (!root) {
        engine::log("PhoneNumberLogin: layout %s could not be loaded", kLayout);
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // The layout is centred on what the screen shows, as the edit box below is: on a wide
    // phone the field's frame and the texts stay over the box.
    const engine::Size layout = root->getContentSize();
    root->setPosition(engine::Vec2(origin.x + (visible.width - layout.width) / 2.0f,
                                   origin.y + (visible.height - layout.height) / 2.0f));
    addChild(root);
    if (engine::Node* first = root->findChildByName("Text_1")) first->setOpacity(127);
    if (engine::Node* second = root->findChildByName("Text_2")) second->setOpacity(204);
    engine::Node* field = root->findChildByName("TextField_1");
    const engine::Size size = field ? field->getContentSize() : engine::Size();
    // The layout's field only gives the size: the edit box below takes its place, and
    // the template would otherwise lie touchable at the layout's corner.
    if (field) field->setVisible(false);
    // The box has no background picture.
    m_editBox = engine::ui::EditBox::create(size, engine::Scale9Sprite::create());
    m_editBox->setFontSize(16);
    m_editBox->setFontColor(engine::Color3B(255, 208, 44));
    m_editBox->setPosition(
        engine::Vec2(origin.x + visible.width / 2.0f + 40.0f, origin.y + visible.height / 2.0f - 20.0f));
    m_editBox->setName("editBox");
    m_editBox->setMaxLength(kMaxDigits);
    m_editBox->setInputMode(engine::ui::EditBox::InputMode::ANY);
    m_editBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    m_editBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS);
    m_editBox->setDelegate(this);
    addChild(m_editBox, kFieldZOrder);
    return true;
}

void PhoneNumberLogin::editBoxReturn(engine::ui::EditBox*) {}
void PhoneNumberLogin::editBoxEditingDidBegin(engine::ui::EditBox*) {}
void PhoneNumberLogin::editBoxEditingDidEnd(engine::ui::EditBox*) {}
void PhoneNumberLogin::editBoxTextChanged(engine::ui::EditBox*, const std::string&) {}
