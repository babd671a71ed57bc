/*
 * Shows a picture from the local cache when it is there, and otherwise fetches it over HTTP and
 * swaps it in. A download runs from downloadImage to onDownloadCompleted, which keeps the bytes in
 * m_bytes and dispatches an event named after the file; loadImageEventCallFun then writes the
 * cache file, loads the texture from it and calls the callback. The listener for that event exists
 * only between onEnterTransitionDidFinish and onExit. The mask goes up when a download starts and
 * comes down when the picture shows or the reply is turned down.
 */
#include "screens/OnlineImageSprite.h"

#include <cstdio>
#include <memory>

#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "net/DownloadCheck.h"
#include "net/HallDataManager.h"

namespace {

// A file name from the server stays inside the picture folder.
bool safeFileName(const std::string& name) {
    // An address that ends in a slash yields an empty name, and "." and ".." name folders rather
    // than files.
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative, fall
    // below 0x20 and get the name refused.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '/') return false;
    }
    return true;
}

}  // namespace

bool OnlineMask::init() {
    if (!engine::Layer::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Claims the touch without testing its position; together with setSwallowTouches(true) this keeps
// it from listeners further back.
bool OnlineMask::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

OnlineImageSprite* OnlineImageSprite::create(const char* standByPicture, const char* address) {
    auto* sprite = new OnlineImageSprite();
    // init can fail only before it reaches downloadImage, so no request holds the sprite when it
    // is deleted below.
    if (sprite->init(standByPicture, address)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

OnlineImageSprite::~OnlineImageSprite() {
    // Still set only if the sprite dies without a last onExit; this drops the reference taken in
    // onEnterTransitionDidFinish.
    if (m_listener) m_listener->release();
    if (m_event) delete m_event;
}

std::string OnlineImageSprite::filterString(const std::string& address) {
    const std::size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

std::string OnlineImageSprite::getImagePath(const char* address) {
    const std::string name = filterString(address ? address : "");
    if (!safeFileName(name)) return std::string();
    return HallDataManager::hallDirectory() + name;
}

bool OnlineImageSprite::isExist(const char* address) {
    const std::string path = getImagePath(address);
    return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path);
}

bool OnlineImageSprite::init(const char* standByPicture, const char* address) {
    m_address = address ? address : "";
    m_eventName = filterString(m_address);
    m_callback = nullptr;
    // The store makes the picture folder.
    HallDataManager::getInstance();
    const std::string cached = getImagePath(m_address.c_str());
    if (!cached.empty() && engine::FileUtils::getInstance()->isFileExist(cached)) {
        // A cached file that cannot be loaded as a texture falls through to a new download.
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(cached)) {
            if (!initWithTexture(texture, engine::Rect(engine::Vec2::ZERO, texture->getContentSize()), false))
                return false;
            return true;
        }
    }
    if (!initWithFile(standByPicture ? standByPicture : "")) {
        if (!engine::Sprite::init()) return false;
    }
    // Without a cache path the sprite stays on the stand-by picture, with no request and no mask,
    // yet counts as made.
    if (cached.empty()) {
        engine::log("OnlineImageSprite: picture name refused: %s", m_address.c_str());
        return true;
    }
    downloadImage(m_address.c_str());
    return true;
}

void OnlineImageSprite::addMaskLayer() {
    // removeMaskLayer finds the mask by name and takes away one node, so a second mask must not be
    // added.
    if (getChildByName(kMaskName)) return;
    OnlineMask* mask = OnlineMask::create();
    if (!mask) return;
    mask->setName(kMaskName);
    addChild(mask);
}

void OnlineImageSprite::removeMaskLayer() {
    if (engine::Node* mask = getChildByName(kMaskName)) mask->removeFromParent();
}

void OnlineImageSprite::downloadImage(const char* address) {
    addMaskLayer();
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(address ? address : "");
    request->setMaxResponseSize(static_cast<std::size_t>(DownloadRule::kPictureCap));
    // The reply may come after the sprite has gone; it is held until then.
    retain();
    // std::function copies its callable, so the reference sits in a shared_ptr: however often the
    // callback is copied, the sprite is released once, when the last copy goes.
    std::shared_ptr<OnlineImageSprite> self(this, [](OnlineImageSprite* sprite) { sprite->release(); });
    request->setResponseCallback([self](engine::HttpClient* client, engine::HttpResponse* response) {
        self->onDownloadCompleted(client, response);
    });
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->send(request);
    request->release();
    client->setTimeoutForConnect(kConnectTimeout);
}

void OnlineImageSprite::onDownloadCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response) {
        removeMaskLayer();
        return;
    }
    if (!response->isSucceed()) {
        removeMaskLayer();
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    const std::string body = response->getResponseDataString();
    std::string why;
    // Checked before anything reaches m_bytes, so bytes that fail the check are not written to the
    // cache.
    if (!downloadcheck::acceptBytes(DownloadRule::picture(),
                                    reinterpret_cast<const unsigned char*>(body.data()), body.size(), &why)) {
        removeMaskLayer();
        engine::log("OnlineImageSprite: download refused (%s): %s", why.c_str(), m_address.c_str());
        return;
    }
    m_bytes = body;
    // The sprite owns the event it dispatches, so the one from an earlier download is deleted
    // before it is replaced.
    if (m_event) delete m_event;
    m_event = new engine::EventCustom(m_eventName);
    getEventDispatcher()->dispatchEvent(m_event);
}

void OnlineImageSprite::onEnterTransitionDidFinish() {
    engine::Sprite::onEnterTransitionDidFinish();
    // Keeps a repeated call from registering a second listener.
    if (m_listener || m_eventName.empty()) return;
    m_listener = engine::EventListenerCustom::create(
        m_eventName, [this](engine::EventCustom* event) { loadImageEventCallFun(event); });
    // Held, so a dispatcher that dropped every listener meanwhile leaves nothing dangling here.
    m_listener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void OnlineImageSprite::onExit() {
    if (m_listener) {
        // Taken off the dispatcher before the release, because its lambda holds a bare this; the
        // null set below lets the next entry register afresh.
        getEventDispatcher()->removeEventListener(m_listener);
        m_listener->release();
    }
    m_listener = nullptr;
    engine::Sprite::onExit();
}

std::string OnlineImageSprite::saveImage(const std::string& bytes) {
    const std::string path = getImagePath(m_address.c_str());
    if (path.empty()) return std::string();
    // Written whole under another name first, so a half-written picture is never cached.
    if (!engine::FileUtils::getInstance()->writeStringToFile(bytes, path + ".part")) return std::string();
    if (std::rename((path + ".part").c_str(), path.c_str()) != 0) return std::string();
    return path;
}

void OnlineImageSprite::loadImageEventCallFun(engine::EventCustom* /*event*/) {
    // Only a sprite with bytes of its own writes, so a finished picture is never emptied.
    if (m_bytes.empty()) return;
    const std::string path = saveImage(m_bytes);
    if (path.empty()) return;
    // Textures are cached by path, so without this addImage could hand back the one made from an
    // older file.
    engine::TextureCache::getInstance()->removeTextureForKey(path);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture) return;
    setTexture(texture);
    // The new picture may differ in size from the stand-by one, so the shown rectangle has to
    // follow the texture.
    setTextureRect(engine::Rect(engine::Vec2::ZERO, texture->getContentSize()));
    removeMaskLayer();
    if (m_callback) m_callback(this);
}
