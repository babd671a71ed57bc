#pragma once
// A picture that comes from a web address: shows a stand-by picture at once, downloads the
// picture, keeps a copy in the hall's picture folder and shows the copy from then on, also
// in later runs. While it downloads an invisible mask over it takes every touch.
// Sprites whose addresses end in the same file name share the download's event and the
// cache file. Engine thread only.
#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class HttpClient;
class HttpResponse;
class Touch;
class Event;
}  // namespace engine

// Takes every touch that reaches it.
class OnlineMask : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(OnlineMask)
    bool init() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
};

class OnlineImageSprite : public engine::Sprite {
public:
    static constexpr const char* kMaskName = "OnlineMask";
    static constexpr int kConnectTimeout = 3;

    // Null when the sprite cannot be made. The caller places and adds it.
    static OnlineImageSprite* create(const char* standByPicture, const char* address);
    ~OnlineImageSprite() override;

    // Called with the sprite once the downloaded picture shows.
    void addLoadImageCallfun(std::function<void(OnlineImageSprite*)> callback) {
        m_callback = std::move(callback);
    }

    // The part after the last "/" (a query included); the whole address without one.
    static std::string filterString(const std::string& address);
    // The cache file of the address; empty when its file name would leave the folder.
    static std::string getImagePath(const char* address);
    static bool isExist(const char* address);
    // Writes the bytes to this sprite's cache file; the path, or empty when it cannot be written.
    std::string saveImage(const std::string& bytes);

    void downloadImage(const char* address);
    void onDownloadCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void loadImageEventCallFun(engine::EventCustom* event);
    void addMaskLayer();
    void removeMaskLayer();

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    const std::string& getAddress() const { return m_address; }
    const std::string& getEventName() const { return m_eventName; }

private:
    OnlineImageSprite() = default;
    bool init(const char* standByPicture, const char* address);

    std::string m_address;
    std::function<void(OnlineImageSprite*)> m_callback;
    engine::EventCustom* m_event = nullptr;
    engine::EventListenerCustom* m_listener = nullptr;
    std::string m_eventName;
    std::string m_bytes;
};
