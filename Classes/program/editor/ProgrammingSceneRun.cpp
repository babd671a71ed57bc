// Run and stop: compile the start block's chain, hand it to the link, the
// download overlay and the run-time panel.
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/base/GlobalConstants.h"
#include "app/GlobalFunction.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ProgramCompiler.h"
#include "program/editor/DownloadCodeLayer.h"
#include "program/editor/ProgrammingScene.h"
#include "program/editor/ProgrammingShowLayer.h"

namespace {

// What the user is told when a program is not run, by the compiler's reason.
struct RefusalText {
    ProgramCompiler::Refusal refusal;
    const char* key;
};
constexpr RefusalText kRefusalTexts[] = {
    {ProgramCompiler::Refusal::TooManyLoops, "ProgramTooManyLoops"},
    {ProgramCompiler::Refusal::TooManyStatements, "ProgramTooLong"},
    {ProgramCompiler::Refusal::NoRegisterLeft, "ProgramTooManyVariables"},
};

const char* refusalKey(ProgramCompiler::Refusal refusal) {
    for (const RefusalText& row : kRefusalTexts) {
        if (row.refusal == refusal) return row.key;
    }
    return "ProgramCannotRun";
}

}  // namespace

void ProgrammingScene::onTouchBegin(engine::Ref*, TouchEventType event) {
    if (event != TouchEventType::ENDED) return;
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav", false, false);
    if (!m_isRunning) {
        if (!BlueService::getInstance()->isBlueConnectAndNotice()) return;
        if (m_runButton) m_runButton->setLocalZOrder(kRunZBusy);
        m_isRunning = true;
        m_downloadLayer = DownloadCodeLayer::create();
        if (m_downloadLayer) addChild(m_downloadLayer, kDownloadZ);
        sortElement(m_nodeBeginElement);
        if (m_isRunning) setRunTitle("stop");
        return;
    }
    if (m_runButton) m_runButton->setLocalZOrder(kRunZIdle);
    removeDownloadCodeLayer();
    if (m_showLayer) {
        m_showLayer->removeFromParentAndCleanup(true);
        m_showLayer = nullptr;
    }
    m_isRunning = false;
    setRunTitle("Run");
    BlueService::getInstance()->stopProgram();
}

void ProgrammingScene::readyToProgramming() {
    m_blockList.clear();
    m_loopInfiniteId = ProgramCompiler::kFirstInfiniteLoop;
    m_loopCountId = ProgramCompiler::kFirstCountLoop;
    m_loopTimeId = ProgramCompiler::kFirstTimeLoop;
    ProgrammingStatement::deleteProgrammingStatement();
    ProgrammingData* data = ProgrammingData::getInstance();
    data->clearVecSensor();
    data->clearMapContainScreen();
    data->clearMapContainVirBtn();
    data->clearMapTemVar();
    data->swapMapProShowType();
    m_totalSentenceCount = 0;
}

void ProgrammingScene::setElementCurIndex(ElementBase* block, std::vector<ElementBase*>& list,
                                          bool listPositions) {
    const int total = ProgramCompiler::setElementCurIndex(block, list, listPositions);
    if (!listPositions) m_totalSentenceCount += total;
}

void ProgrammingScene::sortElement(ElementBase* start) {
    readyToProgramming();
    // Numbering, the end block, linking and emitting in one pass of the compiler.
    ProgramCompiler::Result result = ProgramCompiler::compile(start);
    m_blockList.clear();
    m_totalSentenceCount = result.statementCount;
    if (!result.ok) {
        // A program the controller would misread is not sent.
        engine::log("ProgrammingScene: program not compiled: %s", result.error.c_str());
        if (m_downloadLayer) m_downloadLayer->removeFromParentAndCleanup(true);
        m_downloadLayer = nullptr;
        if (m_runButton) m_runButton->setLocalZOrder(kRunZIdle);
        m_isRunning = false;
        GlobalFunction::addAlertLayer(CultrureService::getInstance()->getString(refusalKey(result.refusal)),
                                      this, kDialogZ);
        return;
    }
    BlueService::getInstance()->runProgram(ProgrammingStatement::getInstance()->getVecBYTE());
}

void ProgrammingScene::addEventCustom() {
    auto* listener = engine::EventListenerCustom::create(
        kFinishCardByteCommandEvent, [this](engine::EventCustom* event) { onFinishCardByteCommands(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // A controller that refuses the download or never takes it must not leave the overlay up.
    auto* failed = engine::EventListenerCustom::create(
        kProgramDownloadFailedEvent, [this](engine::EventCustom*) { onProgramDownloadFailed(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(failed, this);
    // The link drops a download it loses without a word of its own: the overlay goes with it, and
    // the link-lost dialog is the one that tells the user.
    auto* lost =
        engine::EventListenerCustom::create(BlueService::eventName(LinkEvent::DeviceAllDisconnected),
                                            [this](engine::EventCustom*) { endUnfinishedDownload(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lost, this);
}

bool ProgrammingScene::endUnfinishedDownload() {
    if (!m_isRunning || !m_downloadLayer) return false;
    m_downloadLayer->removeFromParentAndCleanup(true);
    m_downloadLayer = nullptr;
    if (m_runButton) m_runButton->setLocalZOrder(kRunZIdle);
    m_isRunning = false;
    setRunTitle("Run");
    return true;
}

void ProgrammingScene::onProgramDownloadFailed() {
    if (!endUnfinishedDownload()) return;
    GlobalFunction::addAlertLayer(CultrureService::getInstance()->getString("ProgramDownloadFailed"), this,
                                  kDialogZ);
}

void ProgrammingScene::onFinishCardByteCommands(engine::EventCustom*) { removeDownloadCodeLayer(); }

void ProgrammingScene::removeDownloadCodeLayer() {
    if (!m_downloadLayer) return;
    m_downloadLayer->removeFromParentAndCleanup(true);
    m_downloadLayer = nullptr;
    showProgrammingShowLayer();
    ProgrammingData::getInstance()->showProNote(this, []() {});
}

void ProgrammingScene::showProgrammingShowLayer() {
    ProgrammingData* data = ProgrammingData::getInstance();
    if (data->getMapContainScreen().empty() && data->getMapContainVirBtn().empty()) return;
    if (m_showLayer) return;
    m_showLayer = ProgrammingShowLayer::create();
    if (!m_showLayer) return;
    addChild(m_showLayer, kShowLayerZ);
    // The panel's one way out is the stop button over it: the back key stops as it does.
    backkey::closeWith(m_showLayer, [this] {
        if (m_isRunning) onTouchBegin(m_runButton, TouchEventType::ENDED);
    });
}
