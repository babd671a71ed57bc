/*
 * Fills a scrolling help list whose rows have an example on the left and its explanation on the
 * right. The flag given to create picks the examples: live sample blocks taken from a table, or
 * numbered pictures. Nothing is built at creation; the end of the entrance transition starts
 * buildRows, which in block mode first has initVecElement make the samples. Each row is loaded
 * from a cell layout, filled, made taller if its content needs it and wrapped in an item for the
 * list. The samples stay owned by m_rows until the layer is destroyed.
 */
#include "program/editor/InstructModelLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "program/blocks/ElementBase.h"

namespace {

// Logs a layout that fails to load and returns null, so each caller has to test the result.
engine::Node* loadLayout(const char* path) {
    engine::Node* node =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(path));
    if (!node) engine::log("InstructModelLayer: layout %s could not be loaded", path);
    return node;
}

// Pads the number to three digits to match the text keys: 7 gives "labelName007".
std::string keyOf(int number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "labelName%03d", number);
    return buffer;
}

}  // namespace

// The table's order is the order of the rows on screen. The loop type appears three times and is
// told apart only by its third value, which initVecElement sets on the sample.
const std::vector<InstructModelLayer::HelpRow>& InstructModelLayer::blockHelpRows() {
    const sElementTpye& t = elementTypes();
    // Built once, on the first call. The rows keep raw pointers into the strings of
    // elementTypes(), so those strings must neither change nor go away while the table is in use.
    static const std::vector<HelpRow> rows = {
        {t.DeltaTimeE.c_str(), "labelName001", ""},
        {t.MusicE.c_str(), "labelName002", ""},
        {t.MidiE.c_str(), "labelName003", ""},
        {t.PercussionE.c_str(), "labelName004", ""},
        {t.EMTAE.c_str(), "labelName005", ""},
        {t.EMPAngleE.c_str(), "labelName006", ""},
        {t.EMPTimeE.c_str(), "labelName007", ""},
        {t.EMTimeE.c_str(), "labelName008", ""},
        {t.EMCircleE.c_str(), "labelName009", ""},
        {t.EMAngleE.c_str(), "labelName010", ""},
        {t.VarShowE.c_str(), "labelName011", ""},
        {t.DisconnectE.c_str(), "labelName012", ""},
        {t.VariableE.c_str(), "labelName013", ""},
        {t.WLColorSensorE.c_str(), "labelName014", ""},
        {t.ColorSensorRGBE.c_str(), "labelName015", ""},
        {t.ColorSensorVTRGBE.c_str(), "labelName016", ""},
        {t.ColorSensorNTRGBE.c_str(), "labelName017", ""},
        {t.SteeringSensorE.c_str(), "labelName022", ""},
        {t.TimerSensorE.c_str(), "labelName023", ""},
        {t.EMSensorE.c_str(), "labelName024", ""},
        {t.EMResetASensorE.c_str(), "labelName025", ""},
        {t.SlaveSensorE.c_str(), "labelName026", ""},
        {t.VirtualSensorE.c_str(), "labelName027", ""},
        {t.MasterSensorE.c_str(), "labelName028", ""},
        {t.VTimeSensorE.c_str(), "labelName029", ""},
        {t.VirBtnSensorE.c_str(), "labelName030", ""},
        {t.MICSensorE.c_str(), "labelName031", ""},
        {t.RockerBtnSensorE.c_str(), "labelName032", ""},
        {t.SliderBtnSensorE.c_str(), "labelName033", ""},
        {t.ConditionTrueE.c_str(), "labelName034", ""},
        {t.ConContainE.c_str(), "labelName035", ""},
        {t.ConContainCE.c_str(), "labelName036", ""},
        {t.ConditionE1.c_str(), "labelName037", ""},
        {t.ConditionE2.c_str(), "labelName038", ""},
        {t.LoopE.c_str(), "labelName039", "LoopTime_10"},
        {t.LoopE.c_str(), "labelName040", "LoopCount_10"},
        {t.LoopE.c_str(), "labelName041", "LoopInfinite_"},
        {t.BreakE.c_str(), "labelName042", ""},
        {t.VarAssignmentE.c_str(), "labelName043", ""},
        {t.VarSelfAssignmentE.c_str(), "labelName044", ""},
        {t.AssignmentE.c_str(), "labelName045", ""},
        {t.RanAssignmentE.c_str(), "labelName046", ""},
        {t.TrigE.c_str(), "labelName047", ""},
        {t.Trig2E.c_str(), "labelName048", ""},
        {t.GeneralFunE.c_str(), "labelName049", ""},
    };
    return rows;
}

// Gives 1 to 38 without 25 and 26, which makes 36 entries. From there on position and number
// differ by more than one: index 23 holds 24, but index 24 holds 27. Text key and picture name
// must therefore be made from the number, not the index.
std::vector<int> InstructModelLayer::cardHelpNumbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= 38; ++n) {
        if (n != 25 && n != 26) numbers.push_back(n);
    }
    return numbers;
}

// The layer comes back autoreleased, so the caller has to add it to a parent or retain it. If init
// fails it is deleted and null is returned.
InstructModelLayer* InstructModelLayer::create(bool blockHelp) {
    auto* layer = new (std::nothrow) InstructModelLayer();
    if (layer && layer->init(blockHelp)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Gives back the reference that initVecElement took on each block. The row does not release its
// block itself, so this must happen before the row is deleted.
InstructModelLayer::~InstructModelLayer() {
    for (EleAndInsStr* row : m_rows) {
        if (row->element) row->element->release();
        delete row;
    }
}

// Only stores the mode; the rows wait for onEnterTransitionDidFinish.
bool InstructModelLayer::init(bool blockHelp) {
    if (!engine::Layer::init()) return false;
    m_isBlockHelp = blockHelp;
    return true;
}

void InstructModelLayer::initVecElement() {
    for (const HelpRow& row : blockHelpRows()) {
        // A family not built yet gives no sample and no row.
        ElementBase* block = ElementBase::createWithType(row.type);
        if (!block) continue;
        // Tests the first character, so "" means that the sample keeps the loop type it was
        // created with.
        if (*row.loopType) {
            block->setValue("looptype", row.loopType);
            block->refreshData();
        }
        // m_rows holds its own reference, so the pointer stays valid whether or not the block is
        // in a cell. The destructor releases it.
        block->retain();
        m_rows.push_back(new EleAndInsStr(block, row.key));
    }
}

// The engine calls this each time the layer finishes entering, so m_built keeps the rows from
// being added twice. It is set before the build, which means a build that ended early is not tried
// again.
void InstructModelLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (m_built) return;
    m_built = true;
    buildRows();
}

// Lays out every row around two centre lines, a quarter and three quarters across the list. A
// missing list layout leaves the layer empty, and a missing cell layout ends the list after the
// rows already added.
void InstructModelLayer::buildRows() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::Node* root = loadLayout(kListLayout);
    if (!root) return;
    root->setContentSize(engine::Size(origin.x + visible.width, origin.y + visible.height));
    addChild(root);
    auto* list = dynamic_cast<engine::ui::ListView*>(root->findChildByName("ListView_1"));
    if (!list) return;
    list->setScrollBarEnabled(false);
    list->setContentSize(engine::Size(origin.x + visible.width, list->getContentSize().height));
    adapt->setScaleScreenMin(root, false);
    // Leaves 110 of the visible height free.
    adapt->setWorldConentSize(list, engine::Size(visible.width, visible.height - 110.0f));
    // Read after the list has been resized, because all widths and positions in the rows are taken
    // from it.
    const float g = list->getContentSize().width;

    // initVecElement is public and appends, so it is skipped when the rows are already there.
    if (m_isBlockHelp && m_rows.empty()) initVecElement();
    const std::vector<int> cards = cardHelpNumbers();
    // Block rows are counted from m_rows, not from the table, as types that gave no sample have no
    // entry.
    const std::size_t count = m_isBlockHelp ? m_rows.size() : cards.size();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    for (std::size_t i = 0; i < count; ++i) {
        engine::Node* cell = loadLayout(kCellLayout);
        if (!cell) return;
        engine::Size size(g, cell->getContentSize().height);
        cell->setContentSize(size);
        cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        cell->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        auto* label = dynamic_cast<engine::ui::Text*>(cell->findChildByName("Text_1"));
        const std::string key = m_isBlockHelp ? m_rows[i]->instructKey : keyOf(cards[i]);
        if (label) {
            label->setFontName("fonts/LanTing_Regular.ttf");
            label->setFontSize(18);
            // A height of 0 lets the text wrap at the fixed width and grow downwards; the
            // resulting height decides the row's height below.
            label->setTextAreaSize(engine::Size(kTextWidth, 0.0f));
            label->setString(CultrureService::getInstance()->getString(key));
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(engine::Vec2(0.75f * g, size.height / 2.0f));
        }
        float h = 0.0f;
        ElementBase* block = m_isBlockHelp ? m_rows[i]->element : nullptr;
        engine::Node* picture = nullptr;
        float s = 1.0f;
        float w = 0.0f;
        if (block) {
            const engine::Rect rect = block->getTouchRect();
            w = rect.size.width;
            h = rect.size.height;
            // A block wider than half the list is shrunk to that half. With g at 800 and a block
            // 500 by 200, s is 0.8, h becomes 160 and the x position below is 200 - 200 = 0.
            if (w > 0.5f * g) {
                s = 0.5f * g / w;
                if (engine::Node* frame = block->getImgProgramFrame()) {
                    if (engine::Node* face = frame->getParent()) face->setScale(s);
                }
                h *= s;
            }
            // The position stands for the block's top left corner: half the drawn width left of
            // the quarter line and half the height above the middle of the row.
            block->setPosition(engine::Vec2(0.25f * g - s * w * 0.5f, h * 0.5f + size.height / 2.0f));
            cell->addChild(block);
        } else if (!m_isBlockHelp) {
            char name[40];
            std::snprintf(name, sizeof name, "helpImageName%03d.png", cards[i]);
            // The language's own picture first, else the skin's; asked quietly, as most
            // pictures carry no word and are drawn once for the skin.
            const std::string own = config->fullPathForSkin(config->fullPathForLanguage(name));
            picture = engine::ui::ImageView::create(
                engine::FileUtils::getInstance()->fullPathForFilename(own).empty()
                    ? config->fullPathForSkin(name)
                    : own);
            if (picture) {
                picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                picture->setPosition(engine::Vec2(0.25f * g, size.height / 2.0f));
                h = picture->getContentSize().height;
                cell->addChild(picture);
            }
        }
        const float textHeight = label ? label->getContentSize().height : 0.0f;
        // The row only ever grows. A cell 80 high with text 120 high becomes 136, the 16 being
        // spare room around the content. Everything centred on the old height then has to be moved
        // to the new middle; the x positions still hold.
        if (size.height < std::max(textHeight, h)) {
            size.height = std::max(textHeight, h) + 16.0f;
            cell->setContentSize(size);
            cell->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
            if (label) label->setPositionY(size.height / 2.0f);
            if (block) block->setPositionY(size.height / 2.0f + h * 0.5f);
            if (picture) picture->setPositionY(size.height / 2.0f);
        }
        // The dividing line lies on the cell's bottom edge and stops 20 short of each side. A
        // picture of zero width is left unscaled to avoid dividing by zero.
        if (auto* line = engine::ui::ImageView::create(config->fullPathForSkin("ui_line_setscene.png"))) {
            line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            if (line->getContentSize().width > 0.0f)
                line->setScaleX((g - 40.0f) / line->getContentSize().width);
            line->setPosition(engine::Vec2(size.width / 2.0f, 0.0f));
            cell->addChild(line);
        }
        // The list takes widgets only, while the loaded cell is a plain node, so a layout of the
        // same size carries it.
        engine::ui::Layout* item = engine::ui::Layout::create();
        item->setContentSize(size);
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->addChild(cell);
        if (block) {
            // Touches land on this cover, never on the sample block.
            engine::ui::Layout* cover = engine::ui::Layout::create();
            cover->setContentSize(size);
            cover->setTouchEnabled(true);
            // Order 2 puts the cover above the cell, which was added with order 0.
            item->addChild(cover, 2);
        }
        list->pushBackCustomItem(item);
    }
}
